// The TLS material in the general parameters editor, with keys and
// certificates made at run time: what refuses the save, what is asked about,
// loading a box from a file and the line under each box.
#include "Editor_Fixture.h"
#include "certificates/Ui_Pem_Tools.h"
#include "editors/List_Files.h"
#include "project/Par_Gen_File.h"
#include "editors/TFParGen.h"
#include "widgets/Ui_Collapsible_Group.h"
#include "support/Scripted_File_Dialogs.h"
#include "support/Test_Certificates.h"
#include "support/Test_Support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

using Test_Support::Find;
using Test_Support::Read_File;
using Test_Support::Write_File;

namespace {

const QString Password = QStringLiteral("Kennwort-7");

struct Tls_Fixture : Editor_Fixture {
    Scripted_Open_Dialog Open_Dialog;
    TFParGen Dialog{Space, Prompts, nullptr, &Open_Dialog};

    void Open() { Show_Editor(Dialog); }
    QPlainTextEdit* Box(const QString& Name) { return Find<QPlainTextEdit>(&Dialog, Name); }
    QLineEdit* Edit(const QString& Name) { return Find<QLineEdit>(&Dialog, Name); }
    QCheckBox* Check(const QString& Name) { return Find<QCheckBox>(&Dialog, Name); }
    Pem_Summary_Label* Info(const QString& Name) { return Find<Pem_Summary_Label>(&Dialog, Name); }
    void Click(const QString& Button) { Click_Button(&Dialog, Button); }
    QString In_Project(const QString& Name) { return Space.Project_Dir + u'/' + Name; }

    // A saved file with TLS on and the given material; the dialog opened on it.
    QByteArray Start(const QString& Key, const QString& Key_Password, const QString& Server, const QString& Root,
                     bool Only_Known = false)
    {
        Par_Gen::Values Data = Par_Gen::Defaults();
        Data[Par_Gen::TLS_Server_Enable] = QStringLiteral("1");
        Data[Par_Gen::TLS_Server_Key] = Key;
        Data[Par_Gen::TLS_Server_Key_Password] = Key_Password;
        Data[Par_Gen::TLS_Server_Server_Certificate] = Server;
        Data[Par_Gen::TLS_Server_Root_Certificate] = Root;
        Data[Par_Gen::TLS_Server_Enable_Known_Cert] = Only_Known ? QStringLiteral("1") : QStringLiteral("0");
        if (!Par_Gen::Save(Space.File_ParGen, Data))
            qFatal("cannot write the starting file");
        Open();
        return Read_File(Space.File_ParGen);
    }
};

} // namespace

class Test_Par_Gen_Certificates : public QObject {
    Q_OBJECT

    std::optional<Test_Pki::Set> Pki;
    const Test_Pki::Set& P() const { return *Pki; }
    QString Date(const QDateTime& When) const { return When.date().toString(Qt::ISODate); }

private slots:
    void initTestCase() { Pki.emplace(QDateTime::currentDateTimeUtc()); }

    void Blocking_cases_keep_the_dialog_open_and_the_file_unchanged_data()
    {
        QTest::addColumn<QString>("Box");   // the control changed
        QTest::addColumn<QString>("Text");  // its new text
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("Focus");
        QTest::newRow("certificate in the key box")
            << "E_TLS_Server_Key" << P().Server.Pem()
            << QStringLiteral("Key: the text holds no private key (CN=plant-north, valid until %1, RSA 2048)")
                   .arg(Date(P().Now.addYears(2)))
            << "E_TLS_Server_Key";
        QTest::newRow("two keys") << "E_TLS_Server_Key" << P().Server_Key.Pem() + P().Other_Key.Pem()
                                  << QStringLiteral("Key: the text holds more than one private key")
                                  << "E_TLS_Server_Key";
        QTest::newRow("wrong key password")
            << "E_TLS_Server_Key_Pass" << QStringLiteral("kennwort-7")
            << QStringLiteral("Key Password: the password does not open the encrypted key (bad decrypt)")
            << "E_TLS_Server_Key_Pass";
        QTest::newRow("prose in the server box")
            << "E_TLS_Server_Server_Cert" << QStringLiteral("will follow")
            << QStringLiteral("Server Certificate: the text holds no certificate (no start line)")
            << "E_TLS_Server_Server_Cert";
        QTest::newRow("root key in the root box")
            << "E_TLS_Server_Root_Cert" << P().Root.Pem() + P().Root_Key.Pem()
            << QStringLiteral("Root Certificate: the text holds a private key; this box is for certificates only")
            << "E_TLS_Server_Root_Cert";
    }

    void Blocking_cases_keep_the_dialog_open_and_the_file_unchanged()
    {
        QFETCH(QString, Box);
        QFETCH(QString, Text);
        QFETCH(QString, Message);
        QFETCH(QString, Focus);
        Tls_Fixture F;
        const QByteArray Before =
            F.Start(P().Server_Key.Encrypted_Pem(Password), Password, P().Server.Pem(), P().Root.Pem());
        if (auto* Plain = F.Dialog.findChild<QPlainTextEdit*>(Box))
            Plain->setPlainText(Text);
        else
            F.Edit(Box)->setText(Text);
        // Even with the group folded away, the field at fault is shown and focused.
        auto* Group = Find<Collapsible_Group>(&F.Dialog, "CP_TLS_Server");
        QTest::mouseClick(Group->Header(), Qt::LeftButton);
        QVERIFY(!Group->Is_Expanded());
        F.Click("Btn_OK");
        const QStringList Shown = F.Prompts.Texts();
        QCOMPARE(Shown.size(), 1);
        // The key is encrypted with a fresh salt each run: about one time in 256 a
        // wrong password still leaves valid padding, and the library's reason is
        // then the parse that follows, not "bad decrypt". Our own words stay.
        if (Message.endsWith(QLatin1String(" (bad decrypt)")))
            QVERIFY2(Shown[0].startsWith(Message.chopped(int(sizeof("bad decrypt)") - 1))), qPrintable(Shown[0]));
        else
            QCOMPARE(Shown[0], Message);
        QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Error);
        QVERIFY(F.Dialog.isVisible());
        QCOMPARE(Read_File(F.Space.File_ParGen), Before);
        QVERIFY(Group->Is_Expanded());
        QCOMPARE(QApplication::focusWidget()->objectName(), Focus);
    }

    void Warnings_are_asked_together_with_No_the_default_data()
    {
        QTest::addColumn<QString>("Key");
        QTest::addColumn<QString>("Server");
        QTest::addColumn<QString>("Root");
        QTest::addColumn<bool>("Only_Known");
        QTest::addColumn<QStringList>("Lines");
        QTest::newRow("key of another certificate")
            << P().Unrelated_Key.Pem() << P().Server.Pem() << P().Root.Pem() << false
            << QStringList{"Key: the key does not belong to the server certificate"};
        QTest::newRow("not signed by the root")
            << P().Server_Key.Pem() << P().Server.Pem() << P().Unrelated.Pem() << false
            << QStringList{"Server Certificate: the server certificate is not signed by the root certificate "
                           "(unable to get local issuer certificate)"};
        QTest::newRow("expired, not yet valid, expiring")
            << P().Other_Key.Pem() << P().Expired.Pem() << P().Root.Pem() + P().Future.Pem() + P().Expiring.Pem()
            << false
            << QStringList{QStringLiteral("Server Certificate: the certificate CN=old-client has expired on %1")
                               .arg(Date(P().Now.addYears(-1))),
                           QStringLiteral("Root Certificate: the certificate CN=next-client is not valid before %1")
                               .arg(Date(P().Now.addYears(1))),
                           QStringLiteral("Root Certificate: the certificate CN=leaving-client expires within 30 "
                                          "days, on %1")
                               .arg(Date(P().Now.addDays(10)))};
        QTest::newRow("empty boxes") << QString() << P().Server.Pem() << QStringLiteral("\n") << false
                                     << QStringList{"Key: TLS is enabled and the box is empty",
                                                    "Root Certificate: TLS is enabled and the box is empty"};
        QTest::newRow("only known certificates, none enabled")
            << P().Server_Key.Pem() << P().Server.Pem() << P().Root.Pem() << true
            << QStringList{"\"Enable Only Known Certificates\" is checked, but no certificate of the list of known "
                           "certificates is enabled"};
    }

    void Warnings_are_asked_together_with_No_the_default()
    {
        QFETCH(QString, Key);
        QFETCH(QString, Server);
        QFETCH(QString, Root);
        QFETCH(bool, Only_Known);
        QFETCH(QStringList, Lines);
        Tls_Fixture F;
        // The list holds a certificate, but disabled: the device would accept no client.
        Write_File(F.Space.File_TLS_Known_Cert,
                   "<TLS_Server_Known_Cert><row Enable=\"N\" Certificate=\"x\" Mnemonic=\"\"/></TLS_Server_Known_Cert>");
        F.Start(P().Server_Key.Pem(), QString(), P().Server.Pem(), P().Root.Pem());
        const QByteArray Before = Read_File(F.Space.File_ParGen);
        F.Box("E_TLS_Server_Key")->setPlainText(Key);
        F.Box("E_TLS_Server_Server_Cert")->setPlainText(Server);
        F.Box("E_TLS_Server_Root_Cert")->setPlainText(Root);
        F.Check("CB_TLS_Server_En_Known_Cert")->setChecked(Only_Known);
        F.Click("Btn_OK");
        QCOMPARE(F.Prompts.Messages.size(), 1);
        const auto& Asked = F.Prompts.Messages[0];
        QCOMPARE(Asked.Kind, Prompt_Kind::Warning);
        QCOMPARE(Asked.Buttons, Prompt_Buttons::Yes_No_Default_No);
        QStringList Expected{QStringLiteral("Please check the TLS settings:")};
        for (const QString& Line : Lines)
            Expected << QStringLiteral("- ") + Line;
        Expected << QString() << QStringLiteral("Do you want to save anyway?");
        QCOMPARE(Asked.Text.split(u'\n'), Expected);
        QVERIFY(F.Dialog.isVisible());
        QCOMPARE(Read_File(F.Space.File_ParGen), Before);

        // Yes saves every text as it stands.
        F.Prompts.Answers = {Prompt_Answer::Yes};
        F.Click("Btn_OK");
        QVERIFY(!F.Dialog.isVisible());
        const Par_Gen::Values Saved = Par_Gen::Load(F.Space.File_ParGen);
        QCOMPARE(Saved[Par_Gen::TLS_Server_Key], Key);
        QCOMPARE(Saved[Par_Gen::TLS_Server_Server_Certificate], Server);
        QCOMPARE(Saved[Par_Gen::TLS_Server_Root_Certificate], Root);
    }

    void Sound_material_saves_without_a_word_and_unchanged()
    {
        Tls_Fixture F;
        F.Start(QString(), QString(), QString(), QString(), true);
        Write_File(F.Space.File_TLS_Known_Cert, "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"" +
                                                    P().Unrelated.Pem().toLatin1() + "\" Mnemonic=\"\"/></TLS_Server_Known_Cert>");
        // Pasted with blanks around the lines: read through, stored as pasted.
        QString Indented;
        for (const QString& Line : P().Server.Pem().split(u'\n'))
            Indented += QStringLiteral("  ") + Line + QStringLiteral(" \n");
        const QString Key = P().Server_Key.Traditional_Encrypted_Pem(Password);
        F.Box("E_TLS_Server_Key")->setPlainText(Key);
        F.Edit("E_TLS_Server_Key_Pass")->setText(Password);
        F.Box("E_TLS_Server_Server_Cert")->setPlainText(Indented);
        F.Box("E_TLS_Server_Root_Cert")->setPlainText(P().Root.Pem());
        F.Click("Btn_OK");
        QVERIFY2(F.Prompts.Messages.isEmpty(), qPrintable(F.Prompts.Last_Text()));
        QVERIFY(!F.Dialog.isVisible());
        const Par_Gen::Values Saved = Par_Gen::Load(F.Space.File_ParGen);
        QCOMPARE(Saved[Par_Gen::TLS_Server_Server_Certificate], Indented);
        QCOMPARE(Saved[Par_Gen::TLS_Server_Key], Key);
    }

    void With_TLS_off_nothing_is_checked()
    {
        Tls_Fixture F;
        F.Start(QStringLiteral("not a key"), QString(), QStringLiteral("not a certificate"), P().Root_Key.Pem());
        F.Check("CB_TLS_Server_Enable")->setChecked(false);
        F.Click("Btn_OK");
        QVERIFY2(F.Prompts.Messages.isEmpty(), qPrintable(F.Prompts.Last_Text()));
        QCOMPARE(Par_Gen::Load(F.Space.File_ParGen)[Par_Gen::TLS_Server_Key], QStringLiteral("not a key"));
    }

    void Loads_a_box_from_a_file_data()
    {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<QString>("Box");
        QTest::addColumn<QString>("File");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Expected");  // the box afterwards; empty: unchanged and refused
        QTest::newRow("PEM certificate, CR LF")
            << "Btn_TLS_Server_Server_Cert_Load" << "E_TLS_Server_Server_Cert" << "server.crt"
            << QString(P().Server.Pem()).replace(u'\n', QStringLiteral("\r\n")).toLatin1() << P().Server.Pem();
        QTest::newRow("DER certificate") << "Btn_TLS_Server_Root_Cert_Load" << "E_TLS_Server_Root_Cert" << "root.cer"
                                         << P().Root.Der() << P().Root.Pem();
        QTest::newRow("PEM key") << "Btn_TLS_Server_Key_Load" << "E_TLS_Server_Key" << "server.key"
                                 << P().Server_Key.Pem().toLatin1() << P().Server_Key.Pem();
        QTest::newRow("DER encrypted key") << "Btn_TLS_Server_Key_Load" << "E_TLS_Server_Key" << "server.key"
                                           << P().Server_Key.Encrypted_Der(Password) << QString("encrypted");
        QTest::newRow("not a certificate") << "Btn_TLS_Server_Root_Cert_Load" << "E_TLS_Server_Root_Cert"
                                           << "notes.pem" << QByteArray("root: ask the plant's IT\n") << QString();
    }

    void Loads_a_box_from_a_file()
    {
        QFETCH(QString, Button);
        QFETCH(QString, Box);
        QFETCH(QString, File);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Expected);
        Tls_Fixture F;
        F.Start(QStringLiteral("old key"), QString(), QStringLiteral("old server"), QStringLiteral("old root"));
        Write_File(F.In_Project(File), Bytes);
        F.Open_Dialog.Answer = F.In_Project(File);
        F.Click(Button);
        QCOMPARE(F.Open_Dialog.Requests.size(), 1);
        QCOMPARE(F.Open_Dialog.Requests[0].Patterns.contains(QStringLiteral("*.key")), Box == "E_TLS_Server_Key");
        QCOMPARE(F.Open_Dialog.Requests[0].Title, F.Space.Str(1172));
        const QString Old = Box == "E_TLS_Server_Key" ? QStringLiteral("old key")
                            : Box == "E_TLS_Server_Server_Cert" ? QStringLiteral("old server")
                                                                : QStringLiteral("old root");
        if (Expected.isEmpty()) {
            QCOMPARE(F.Prompts.Messages.size(), 1);
            QVERIFY2(F.Prompts.Last_Text().startsWith(F.Space.Str(1175)), qPrintable(F.Prompts.Last_Text()));
            QVERIFY(F.Prompts.Last_Text().size() > F.Space.Str(1175).size());
            QCOMPARE(F.Box(Box)->toPlainText(), Old);
            QVERIFY(!F.Dialog.Is_Change);
        } else if (Expected == "encrypted") {
            QVERIFY(F.Box(Box)->toPlainText().startsWith(QStringLiteral("-----BEGIN ENCRYPTED PRIVATE KEY-----\n")));
            F.Edit("E_TLS_Server_Key_Pass")->setText(Password);
            QCOMPARE(F.Info("L_TLS_Server_Key_Info")->Summary_Line(), QStringLiteral("RSA 2048 private key, encrypted"));
        } else {
            QVERIFY(F.Prompts.Messages.isEmpty());
            QCOMPARE(F.Box(Box)->toPlainText(), Expected);
            QVERIFY(F.Dialog.Is_Change);
        }
        // Cancelled, the dialog changes nothing.
        F.Open_Dialog.Answer.reset();
        const QString Now_Shown = F.Box(Box)->toPlainText();
        F.Click(Button);
        QCOMPARE(F.Box(Box)->toPlainText(), Now_Shown);
    }

    void Summaries_follow_the_texts()
    {
        Tls_Fixture F;
        F.Start(QString(), QString(), QString(), QString());
        auto* Key = F.Info("L_TLS_Server_Key_Info");
        auto* Server = F.Info("L_TLS_Server_Server_Cert_Info");
        auto* Root = F.Info("L_TLS_Server_Root_Cert_Info");
        for (Pem_Summary_Label* Info : {Key, Server, Root}) {
            QVERIFY(Info->isVisible());
            QCOMPARE(Info->Summary_Line(), QString());
        }
        // Each line sits under its box, within the group.
        QCOMPARE(Server->y(), F.Box("E_TLS_Server_Server_Cert")->geometry().bottom() + 2);

        F.Box("E_TLS_Server_Key")->setPlainText(P().Server_Key.Encrypted_Pem(Password));
        QCOMPARE(Key->Summary_Line(), QStringLiteral("private key, encrypted"));
        QVERIFY(Key->Is_Marked());
        F.Edit("E_TLS_Server_Key_Pass")->setFocus();
        QTest::keyClicks(F.Edit("E_TLS_Server_Key_Pass"), Password.chopped(1));
        QCOMPARE(Key->Summary_Line(), QStringLiteral("private key, encrypted, the password does not open it"));
        QTest::keyClicks(F.Edit("E_TLS_Server_Key_Pass"), Password.right(1));
        QCOMPARE(Key->Summary_Line(), QStringLiteral("RSA 2048 private key, encrypted"));
        QVERIFY(!Key->Is_Marked());

        F.Box("E_TLS_Server_Server_Cert")->setPlainText(P().Server.Pem());
        QCOMPARE(Server->Summary_Line(),
                 QStringLiteral("CN=plant-north, valid until %1, RSA 2048").arg(Date(P().Now.addYears(2))));
        QVERIFY(Server->toolTip().contains(QStringLiteral("Issuer: CN=Plant Root CA, O=Test Plant")));
        F.Box("E_TLS_Server_Server_Cert")->setPlainText(P().Expired.Pem());
        QCOMPARE(Server->Summary_Line(),
                 QStringLiteral("CN=old-client, EXPIRED on %1, EC 256").arg(Date(P().Now.addYears(-1))));
        QVERIFY(Server->Is_Marked());
        // What does not fit the line ends in an ellipsis; nothing wraps.
        QVERIFY(Server->fontMetrics().horizontalAdvance(Server->text()) <= Server->width());
        // Cut short, the line is given whole at the start of its hint.
        const QString Whole = Server->Summary_Line();
        const QString Details = Server->toolTip();
        const QSize Laid_Out = Server->size();
        Server->resize(80, Laid_Out.height());
        QVERIFY(Server->text() != Whole);
        QVERIFY(Server->toolTip().startsWith(Whole + "\n"));
        QVERIFY(Server->toolTip().endsWith(Details));
        Server->resize(Server->fontMetrics().horizontalAdvance(Whole) + 20, Laid_Out.height());
        QCOMPARE(Server->text(), Whole);
        QCOMPARE(Server->toolTip(), Details);
        Server->resize(Laid_Out);

        F.Box("E_TLS_Server_Root_Cert")->setFocus();
        QTest::keyClicks(F.Box("E_TLS_Server_Root_Cert"), QStringLiteral("ask IT"));
        // OpenSSL's reason is put in plain words on the line and kept in the hint.
        QCOMPARE(Root->Summary_Line(), F.Space.Str(1536));
        QVERIFY(Root->toolTip().contains(F.Space.Str(1537).arg("no start line")));
        QVERIFY(Root->Is_Marked());

        // A language change words the lines anew.
        F.Space.Lang_Strings.Set(1536, QStringLiteral("weder PEM noch DER"));
        F.Dialog.Set_Lang();
        QCOMPARE(Root->Summary_Line(), QStringLiteral("weder PEM noch DER"));

        // With TLS off the lines go with their boxes.
        F.Check("CB_TLS_Server_Enable")->setChecked(false);
        QVERIFY(!Key->isVisible() && !Server->isVisible() && !Root->isVisible());
        QVERIFY(!Find<QPushButton>(&F.Dialog, "Btn_TLS_Server_Key_Load")->isVisible());
    }
};

QTEST_MAIN(Test_Par_Gen_Certificates)
#include "test_par_gen_certificates.moc"
