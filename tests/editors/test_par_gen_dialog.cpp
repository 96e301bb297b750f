#include "Editor_Fixture.h"
#include "project/Par_Gen_File.h"
#include "editors/TFParGen.h"
#include "widgets/Ui_Collapsible_Group.h"
#include "support/Test_Certificates.h"
#include "support/Test_Support.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using Test_Support::Find;
using Test_Support::Read_File;
using Test_Support::Write_File;

namespace {

struct Dialog_Fixture : Editor_Fixture {
    TFParGen Dialog{Space, Prompts};

    void Open() { Show_Editor(Dialog); }
    QLineEdit* Edit(const QString& Name) { return Find<QLineEdit>(&Dialog, Name); }
    QPlainTextEdit* Box(const QString& Name) { return Find<QPlainTextEdit>(&Dialog, Name); }
    QCheckBox* Check(const QString& Name) { return Find<QCheckBox>(&Dialog, Name); }
    // Clicks the box itself, where a user aims.
    void Toggle(QCheckBox* Box) { QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2)); }
    void Click(const QString& Button) { Click_Button(&Dialog, Button); }
    // Types into whichever control has the focus, as a user does.
    void Type(const QString& Text)
    {
        for (const QChar C : Text)
            QTest::keyClick(QApplication::focusWidget(), C.toLatin1());
    }
};

} // namespace

class Test_Par_Gen_Dialog : public QObject {
    Q_OBJECT
private slots:
    void New_Project_Shows_Defaults_And_Saves_All();
    void Layout_And_Texts();
    void Dot_Moves_Across_Byte_Edits();
    void Station_Name_Limit_And_Case();
    void Station_Name_Breaking_A_Rule_Is_Asked_About();
    void TLS_Group_Hides_And_Keeps_Texts();
    void Cancel_Asks_When_Changed_data();
    void Cancel_Asks_When_Changed();
    void Invalid_Value_Keeps_Dialog_Open();
    void Typed_Values_Survive_Save_And_Reopen();
    void Save_Failure_Keeps_Dialog_And_Edits();
    void Loading_Does_Not_Count_As_Change();
    void Long_Stored_Texts_Survive_OK();
    void Tab_Order_Follows_The_Groups_data();
    void Tab_Order_Follows_The_Groups();
    void TLS_Boxes_Show_Several_Lines();
    void Gateway_And_Diagnostic_Follow_Their_Check_Box();
    void Collapsed_Group_Opens_Expanded_Again();
    void Validation_Error_Puts_The_Focus_On_Its_Field_data();
    void Validation_Error_Puts_The_Focus_On_Its_Field();
};

void Test_Par_Gen_Dialog::New_Project_Shows_Defaults_And_Saves_All()
{
    Dialog_Fixture F;
    F.Open();
    QCOMPARE(F.Edit("E_IEC61850_Server_Port")->text(), QStringLiteral("102"));
    QCOMPARE(F.Edit("E_IEC61850_Server_Password")->text(), QString());
    QVERIFY(!F.Check("CB_TLS_Server_Enable")->isChecked());
    QStringList Address;
    for (int I = 1; I <= 4; ++I)
        Address << F.Edit(QStringLiteral("E_PROFINET_IP%1").arg(I))->text();
    QCOMPARE(Address.join('.'), QStringLiteral("192.168.0.5"));
    QCOMPARE(F.Edit("E_PROFINET_GAT4")->text(), QStringLiteral("1"));
    QCOMPARE(F.Edit("E_PROFINET_NameStation")->text(), QStringLiteral("devicename1"));
    QVERIFY(!F.Dialog.Is_Change);

    F.Click("Btn_Cancel");
    QVERIFY(F.Prompts.Messages.isEmpty());
    QVERIFY(!F.Dialog.isVisible());
    QVERIFY(!QFileInfo::exists(F.Space.File_ParGen));

    F.Open();
    F.Click("Btn_OK");
    QVERIFY(F.Prompts.Messages.isEmpty());
    QCOMPARE(F.Dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Read_File(F.Space.File_ParGen), Par_Gen::To_Bytes(Par_Gen::Defaults()));
}

void Test_Par_Gen_Dialog::Layout_And_Texts()
{
    Dialog_Fixture F;
    F.Open();
    QCOMPARE(F.Dialog.width(), 460);
    QCOMPARE(F.Dialog.height(), 700);
    QCOMPARE(F.Dialog.windowTitle(), F.Space.Str(400));
    QCOMPARE(Find<QLabel>(&F.Dialog, "L_SW_Code")->text(), QStringLiteral("SW40610"));
    QCOMPARE(Find<QLabel>(&F.Dialog, "L_SW_Desc")->text(), F.Space.Str(401));
    auto* Group1 = Find<Collapsible_Group>(&F.Dialog, "CP_IEC61850_Server");
    auto* Group2 = Find<Collapsible_Group>(&F.Dialog, "CP_TLS_Server");
    auto* Group3 = Find<Collapsible_Group>(&F.Dialog, "CP_PROFINET");
    QCOMPARE(Group1->Caption_Text(), "1. " + F.Space.Str(406));
    QCOMPARE(Group2->Caption_Text(), "2. " + F.Space.Str(411));
    QCOMPARE(Group3->Caption_Text(), "3. " + F.Space.Str(532));
    QVERIFY(Group1->y() < Group2->y() && Group2->y() < Group3->y());
    QVERIFY(Group2->y() >= Group1->y() + Group1->height());
    // Each group ends 12 pixels below its last visible control.
    auto* Diagnostic = F.Edit("E_PROFINET_Diagnostic");
    QCOMPARE(Group3->height(), Group3->Header_Height() + Diagnostic->geometry().bottom() + 1 + 12);
    QCOMPARE(F.Edit("E_PROFINET_TunnelPort")->toolTip(), F.Space.Str(550));
    QCOMPARE(F.Edit("E_PROFINET_SM3")->toolTip(), F.Space.Str(541));
    QCOMPARE(F.Edit("E_PROFINET_TunnelPort")->accessibleName(), F.Space.Str(549));
    QCOMPARE(F.Check("CB_TLS_Server_En_Known_Cert")->text(), F.Space.Str(422));

    // Collapsing a group moves the ones below it up.
    const int Group3_Top = Group3->y();
    QTest::mouseClick(Group1->Header(), Qt::LeftButton);
    QVERIFY(!Group1->Is_Expanded());
    QVERIFY(Group3->y() < Group3_Top);
    QTest::mouseClick(Group1->Header(), Qt::LeftButton);
    QCOMPARE(Group3->y(), Group3_Top);

    // A language change reaches the numbered captions, their numbers kept.
    F.Space.Lang_Strings.Set(406, QStringLiteral("Server IEC"));
    F.Space.Lang_Strings.Set(407, QStringLiteral("Porta"));
    F.Dialog.Set_Lang();
    QCOMPARE(Find<QLabel>(&F.Dialog, "L_IEC61850_Server_Port")->text(), QStringLiteral("Porta"));
    QCOMPARE(Group1->Caption_Text(), "1. Server IEC");
}

void Test_Par_Gen_Dialog::Dot_Moves_Across_Byte_Edits()
{
    Dialog_Fixture F;
    F.Open();
    F.Edit("E_PROFINET_IP1")->setFocus(Qt::TabFocusReason);
    F.Type("10.1.2.3.255.255.0.0.");
    QCOMPARE(F.Edit("E_PROFINET_IP1")->text(), QStringLiteral("10"));
    QCOMPARE(F.Edit("E_PROFINET_IP2")->text(), QStringLiteral("1"));
    QCOMPARE(F.Edit("E_PROFINET_IP3")->text(), QStringLiteral("2"));
    QCOMPARE(F.Edit("E_PROFINET_IP4")->text(), QStringLiteral("3"));
    QCOMPARE(F.Edit("E_PROFINET_SM1")->text(), QStringLiteral("255"));
    QCOMPARE(F.Edit("E_PROFINET_SM4")->text(), QStringLiteral("0"));
    // The gateway is off: its bytes take no focus, so the dot stays in the mask.
    QCOMPARE(QApplication::focusWidget(), F.Edit("E_PROFINET_SM4"));
    F.Toggle(F.Check("CB_PROFINET_GAT"));
    F.Edit("E_PROFINET_SM4")->setFocus(Qt::TabFocusReason);
    F.Type(".");
    QCOMPARE(QApplication::focusWidget(), F.Edit("E_PROFINET_GAT1"));
    // The last gateway byte swallows the dot and keeps the focus.
    F.Edit("E_PROFINET_GAT4")->setFocus(Qt::TabFocusReason);
    F.Type("7.");
    QCOMPARE(F.Edit("E_PROFINET_GAT4")->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), F.Edit("E_PROFINET_GAT4"));
    // Other edits take the dot as text.
    F.Edit("E_IEC61850_Server_Password")->setFocus();
    F.Type("a.b");
    QCOMPARE(F.Edit("E_IEC61850_Server_Password")->text(), QStringLiteral("a.b"));
}

void Test_Par_Gen_Dialog::Station_Name_Limit_And_Case()
{
    Dialog_Fixture F;
    F.Open();
    QLineEdit* Name = F.Edit("E_PROFINET_NameStation");
    Name->setFocus();
    Name->selectAll();
    F.Type("PLC-Line-ABCDEFGHIJ");
    QCOMPARE(Name->text(), QStringLiteral("plc-line-abcdef"));
    QApplication::clipboard()->setText(QStringLiteral("Z"));
    Name->setCursorPosition(0);
    QTest::keyClick(Name, Qt::Key_Backspace);
    QTest::keyClick(Name, Qt::Key_End);
    QTest::keyClick(Name, Qt::Key_Backspace);
    Name->setCursorPosition(0);
    QTest::keyClick(Name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Name->text(), QStringLiteral("zplc-line-abcde"));

    // A longer stored name is shown and kept whole.
    Par_Gen::Values Data = Par_Gen::Defaults();
    Data[Par_Gen::PROFINET_NAME_STA] = QStringLiteral("Stored-Name-Of-20-Ch");
    QVERIFY(Par_Gen::Save(F.Space.File_ParGen, Data));
    F.Dialog.FormShow();
    QCOMPARE(Name->text(), QStringLiteral("Stored-Name-Of-20-Ch"));
    // Capital letters break a station-name rule: the user keeps the name.
    F.Prompts.Answers = {Prompt_Answer::Yes};
    F.Click("Btn_OK");
    QCOMPARE(Par_Gen::Load(F.Space.File_ParGen)[Par_Gen::PROFINET_NAME_STA], QStringLiteral("Stored-Name-Of-20-Ch"));
}

void Test_Par_Gen_Dialog::Station_Name_Breaking_A_Rule_Is_Asked_About()
{
    Dialog_Fixture F;
    F.Open();
    QLineEdit* Name = F.Edit("E_PROFINET_NameStation");
    Name->setText(QStringLiteral("port-123"));
    const QString Question = F.Space.Str(1124).arg(QStringLiteral("port-123"), F.Space.Str(744)) + QStringLiteral("\n\n")
                             + F.Space.Str(1125);
    // No, the default: nothing is saved and the name is ready to be typed over.
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Texts(), QStringList{Question});
    QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Warning);
    QVERIFY(F.Dialog.isVisible());
    QVERIFY(!QFileInfo::exists(F.Space.File_ParGen));
    QCOMPARE(QApplication::focusWidget(), Name);
    QCOMPARE(Name->selectedText(), QStringLiteral("port-123"));
    // Yes keeps it.
    F.Prompts.Answers = {Prompt_Answer::Yes};
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 2);
    QCOMPARE(Par_Gen::Load(F.Space.File_ParGen)[Par_Gen::PROFINET_NAME_STA], QStringLiteral("port-123"));
    // A valid name asks nothing.
    F.Open();
    Name->setText(QStringLiteral("plant-north"));
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 2);
    QCOMPARE(Par_Gen::Load(F.Space.File_ParGen)[Par_Gen::PROFINET_NAME_STA], QStringLiteral("plant-north"));
}

void Test_Par_Gen_Dialog::TLS_Group_Hides_And_Keeps_Texts()
{
    Dialog_Fixture F;
    F.Open();
    auto* Group2 = Find<Collapsible_Group>(&F.Dialog, "CP_TLS_Server");
    auto* Group3 = Find<Collapsible_Group>(&F.Dialog, "CP_PROFINET");
    QCheckBox* Enable = F.Check("CB_TLS_Server_Enable");
    QVERIFY(!F.Box("E_TLS_Server_Key")->isVisible());
    QVERIFY(!F.Check("CB_TLS_Server_En_Known_Cert")->isVisible());
    QCOMPARE(Group2->height(), Group2->Header_Height() + Enable->geometry().bottom() + 1 + 12);
    const int Closed_Height = Group2->height();

    F.Toggle(Enable);
    QVERIFY(Enable->isChecked());
    QVERIFY(F.Dialog.Is_Change);
    for (const char* Name : {"E_TLS_Server_Key", "E_TLS_Server_Server_Cert", "E_TLS_Server_Root_Cert"})
        QVERIFY(F.Box(Name)->isVisible());
    QVERIFY(F.Edit("E_TLS_Server_Key_Pass")->isVisible());
    QVERIFY(Find<QLabel>(&F.Dialog, "L_TLS_Server_Root_Cert")->isVisible());
    QVERIFY(Group2->height() > Closed_Height);
    QCOMPARE(Group3->y(), Group2->y() + Group2->height() + 6);

    F.Box("E_TLS_Server_Key")->setFocus();
    F.Type("KEY");
    QTest::keyClick(F.Box("E_TLS_Server_Key"), Qt::Key_Return);
    F.Type("LINE2");
    F.Edit("E_TLS_Server_Key_Pass")->setText(QStringLiteral("secret"));
    F.Toggle(Enable);
    QVERIFY(!F.Box("E_TLS_Server_Key")->isVisible());
    QCOMPARE(Group2->height(), Closed_Height);
    F.Click("Btn_OK");
    QCOMPARE(F.Dialog.result(), int(QDialog::Accepted));
    const Par_Gen::Values Saved = Par_Gen::Load(F.Space.File_ParGen);
    QCOMPARE(Saved[Par_Gen::TLS_Server_Key], QStringLiteral("KEY\nLINE2"));
    QCOMPARE(Saved[Par_Gen::TLS_Server_Key_Password], QStringLiteral("secret"));
    QCOMPARE(Saved[Par_Gen::TLS_Server_Enable], QStringLiteral("0"));
}

void Test_Par_Gen_Dialog::Cancel_Asks_When_Changed_data()
{
    QTest::addColumn<int>("Way");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("title-bar close") << 1;
    QTest::newRow("Escape") << 2;
}

void Test_Par_Gen_Dialog::Cancel_Asks_When_Changed()
{
    QFETCH(int, Way);
    Dialog_Fixture F;
    F.Open();
    const auto Leave = [&] {
        if (Way == 1)
            F.Dialog.close();
        else if (Way == 2)
            QTest::keyClick(&F.Dialog, Qt::Key_Escape);
        else
            F.Click("Btn_Cancel");
    };
    F.Toggle(F.Check("CB_PROFINET_GAT"));
    F.Prompts.Answers = {Prompt_Answer::No};
    Leave();
    QCOMPARE(F.Prompts.Texts(), QStringList{F.Space.Str(441)});
    QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Confirmation);
    QCOMPARE(F.Prompts.Messages[0].Buttons, Prompt_Buttons::Yes_No_Default_No);
    QVERIFY(F.Dialog.isVisible());
    QVERIFY(F.Check("CB_PROFINET_GAT")->isChecked());

    F.Prompts.Answers = {Prompt_Answer::Yes};
    Leave();
    QCOMPARE(F.Prompts.Messages.size(), 2);
    QVERIFY(!F.Dialog.isVisible());
    QCOMPARE(F.Dialog.result(), int(QDialog::Rejected));
    QVERIFY(!QFileInfo::exists(F.Space.File_ParGen));

    // The next opening starts from the file again, unchanged.
    F.Open();
    QVERIFY(!F.Check("CB_PROFINET_GAT")->isChecked());
    Leave();
    QCOMPARE(F.Prompts.Messages.size(), 2);
    QVERIFY(!F.Dialog.isVisible());
}

void Test_Par_Gen_Dialog::Invalid_Value_Keeps_Dialog_Open()
{
    Dialog_Fixture F;
    F.Open();
    F.Edit("E_IEC61850_Server_Port")->setText(QStringLiteral("10000"));
    F.Edit("E_PROFINET_IP1")->setText(QStringLiteral("300"));
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Texts(), QStringList{F.Space.Str(437)});
    QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Error);
    QVERIFY(F.Dialog.isVisible());
    QVERIFY(!QFileInfo::exists(F.Space.File_ParGen));
    F.Edit("E_IEC61850_Server_Port")->setText(QStringLiteral("102"));
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Last_Text(), F.Space.Str(560));
    QCOMPARE(F.Edit("E_PROFINET_IP1")->text(), QStringLiteral("300"));
    QCOMPARE(F.Edit("E_IEC61850_Server_Port")->text(), QStringLiteral("102"));
}

void Test_Par_Gen_Dialog::Typed_Values_Survive_Save_And_Reopen()
{
    Dialog_Fixture F;
    F.Open();
    F.Edit("E_IEC61850_Server_Port")->setText(QStringLiteral(" 102"));
    F.Edit("E_IEC61850_Server_Password")->setText(QStringLiteral("p&ss<wörd> \"ß\" 密码"));
    F.Toggle(F.Check("CB_TLS_Server_Enable"));
    const Test_Pki::Made_Key Key = Test_Pki::Make_Key(Test_Pki::Key_Type::EC_P256);
    const QDateTime Now = QDateTime::currentDateTimeUtc();
    const QString Certificate = Test_Pki::Make_Certificate({QStringLiteral("plant-north"), QStringLiteral("Plant"), &Key,
                                                            nullptr, nullptr, Now.addDays(-1), Now.addYears(1)})
                                    .Pem();
    F.Box("E_TLS_Server_Server_Cert")->setPlainText(Certificate);
    F.Box("E_TLS_Server_Root_Cert")->setPlainText(QStringLiteral("   "));
    F.Toggle(F.Check("CB_PROFINET_Diagnostic"));
    F.Edit("E_PROFINET_Diagnostic")->setText(QStringLiteral("$10"));
    // The empty key and root certificate are asked about; Yes saves the texts as they are.
    F.Prompts.Answers = {Prompt_Answer::Yes, Prompt_Answer::Yes};
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 1);
    QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Warning);
    const QByteArray First = Read_File(F.Space.File_ParGen);
    QVERIFY(First.startsWith("<Par_Gen>"));
    QVERIFY(First.endsWith("<!--SW_VERSION = 1.000-->"));

    F.Edit("E_IEC61850_Server_Password")->clear();
    F.Open();
    QCOMPARE(F.Edit("E_IEC61850_Server_Port")->text(), QStringLiteral(" 102"));
    QCOMPARE(F.Edit("E_IEC61850_Server_Password")->text(), QStringLiteral("p&ss<wörd> \"ß\" 密码"));
    QVERIFY(F.Check("CB_TLS_Server_Enable")->isChecked());
    QVERIFY(F.Box("E_TLS_Server_Server_Cert")->isVisible());
    QCOMPARE(F.Box("E_TLS_Server_Server_Cert")->toPlainText(), Certificate);
    QCOMPARE(F.Box("E_TLS_Server_Root_Cert")->toPlainText(), QStringLiteral("   "));
    QCOMPARE(F.Box("E_TLS_Server_Key")->toPlainText(), QString());
    QVERIFY(F.Check("CB_PROFINET_Diagnostic")->isChecked());
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 2);
    QCOMPARE(Read_File(F.Space.File_ParGen), First);
}

void Test_Par_Gen_Dialog::Save_Failure_Keeps_Dialog_And_Edits()
{
    Dialog_Fixture F;
    F.Open();
    F.Edit("E_PROFINET_TunnelPort")->setText(QStringLiteral("502"));
    QVERIFY(QDir(F.Space.Project_Dir).removeRecursively());
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 1);
    QCOMPARE(F.Prompts.Messages[0].Kind, Prompt_Kind::Error);
    QVERIFY(F.Prompts.Last_Text().startsWith(QDir::toNativeSeparators(F.Space.File_ParGen) + ": "));
    QVERIFY(F.Prompts.Last_Text().size() > F.Space.File_ParGen.size() + 1);
    QVERIFY(F.Dialog.isVisible());
    QCOMPARE(F.Edit("E_PROFINET_TunnelPort")->text(), QStringLiteral("502"));
    QVERIFY(F.Dialog.Is_Change);
    // Once the folder is back the same edits are saved.
    QVERIFY(QDir().mkpath(F.Space.Project_Dir));
    F.Click("Btn_OK");
    QVERIFY(!F.Dialog.isVisible());
    QCOMPARE(Par_Gen::Load(F.Space.File_ParGen)[Par_Gen::PROFINET_PORT], QStringLiteral("502"));
}

void Test_Par_Gen_Dialog::Loading_Does_Not_Count_As_Change()
{
    Dialog_Fixture F;
    Write_File(F.Space.File_ParGen,
               "<Par_Gen><TLS_Server_Enable>1</TLS_Server_Enable><TLS_Server_Key>k\nk</TLS_Server_Key>"
               "<PROFINET_EN_GAT>1</PROFINET_EN_GAT></Par_Gen>");
    F.Open();
    QVERIFY(!F.Dialog.Is_Change);
    QVERIFY(F.Box("E_TLS_Server_Key")->isVisible());
    F.Click("Btn_Cancel");
    QVERIFY(F.Prompts.Messages.isEmpty());
    QVERIFY(!F.Dialog.isVisible());
}

void Test_Par_Gen_Dialog::Long_Stored_Texts_Survive_OK()
{
    Dialog_Fixture F;
    Par_Gen::Values Data = Par_Gen::Defaults();
    Data[Par_Gen::IEC61850_Server_Password] = QString(40000, QChar('p'));
    Data[Par_Gen::TLS_Server_Key_Password] = QString(33000, QChar('k'));
    QVERIFY(Par_Gen::Save(F.Space.File_ParGen, Data));
    F.Open();
    F.Click("Btn_OK");
    QVERIFY2(F.Prompts.Messages.isEmpty(), qPrintable(F.Prompts.Last_Text()));
    QCOMPARE(Par_Gen::Load(F.Space.File_ParGen).Text, Data.Text);
}

void Test_Par_Gen_Dialog::Tab_Order_Follows_The_Groups_data()
{
    QTest::addColumn<bool>("TLS_On");
    QTest::newRow("TLS off") << false;
    QTest::newRow("TLS on") << true;
}

void Test_Par_Gen_Dialog::Tab_Order_Follows_The_Groups()
{
    QFETCH(bool, TLS_On);
    Dialog_Fixture F;
    F.Open();
    F.Check("CB_TLS_Server_Enable")->setChecked(TLS_On);
    F.Check("CB_PROFINET_GAT")->setChecked(true);
    F.Check("CB_PROFINET_Diagnostic")->setChecked(true);
    QStringList Expected{"E_IEC61850_Server_Port", "E_IEC61850_Server_Password", "CP_TLS_Server_Header",
                         "CB_TLS_Server_Enable"};
    // Each TLS box is followed by the button that loads it from a file.
    if (TLS_On)
        Expected << "E_TLS_Server_Key" << "Btn_TLS_Server_Key_Load" << "E_TLS_Server_Key_Pass"
                 << "E_TLS_Server_Server_Cert" << "Btn_TLS_Server_Server_Cert_Load" << "E_TLS_Server_Root_Cert"
                 << "Btn_TLS_Server_Root_Cert_Load" << "CB_TLS_Server_En_Known_Cert";
    Expected << "CP_PROFINET_Header" << "E_PROFINET_IP1" << "E_PROFINET_IP2" << "E_PROFINET_IP3" << "E_PROFINET_IP4"
             << "E_PROFINET_SM1" << "E_PROFINET_SM2" << "E_PROFINET_SM3" << "E_PROFINET_SM4" << "CB_PROFINET_GAT"
             << "E_PROFINET_GAT1" << "E_PROFINET_GAT2" << "E_PROFINET_GAT3" << "E_PROFINET_GAT4"
             << "E_PROFINET_TunnelPort" << "E_PROFINET_NameStation" << "E_PROFINET_NByte_In" << "E_PROFINET_NByte_Out"
             << "CB_PROFINET_Diagnostic" << "E_PROFINET_Diagnostic" << "Btn_OK" << "Btn_Cancel"
             // round again: no stop on anything but a control
             << "CP_IEC61850_Server_Header" << "E_IEC61850_Server_Port";
    // A short window: the stack scrolls the focused control into view.
    F.Dialog.resize(460, 360);
    QCoreApplication::processEvents();
    auto* Stack = Find<QScrollArea>(&F.Dialog, "Scroll");
    QStringList Visited{QApplication::focusWidget()->objectName()};
    while (Visited.size() < Expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* Focused = QApplication::focusWidget();
        Visited << Focused->objectName();
        if (Stack->widget()->isAncestorOf(Focused)) {
            const QPoint Middle = Focused->mapTo(Stack->viewport(), Focused->rect().center());
            QVERIFY2(Stack->viewport()->rect().contains(Middle), qPrintable(Focused->objectName()));
        }
    }
    QCOMPARE(Visited, Expected);
}

void Test_Par_Gen_Dialog::TLS_Boxes_Show_Several_Lines()
{
    Dialog_Fixture F;
    F.Open();
    F.Toggle(F.Check("CB_TLS_Server_Enable"));
    auto* Group = Find<Collapsible_Group>(&F.Dialog, "CP_TLS_Server");
    QStringList Key{"-----BEGIN PRIVATE KEY-----"};
    for (int I = 0; I < 25; ++I)
        Key << QStringLiteral("MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQC%1").arg(I);
    Key << "-----END PRIVATE KEY-----";
    for (const char* Name : {"E_TLS_Server_Key", "E_TLS_Server_Server_Cert", "E_TLS_Server_Root_Cert"}) {
        QPlainTextEdit* Box = F.Box(Name);
        QVERIFY2(Box->isVisible(), Name);
        QVERIFY2(Box->viewport()->height() >= 5 * Box->fontMetrics().lineSpacing(), Name);
        QVERIFY2(Box->verticalScrollBar()->isVisible(), Name);
        QVERIFY2(Group->Body()->rect().contains(Box->geometry()), Name);
        Box->setPlainText(Key.join('\n'));
        QCoreApplication::processEvents();
        QVERIFY2(Box->verticalScrollBar()->maximum() > 0, Name);
    }
    // The boxes do not overlap the fields between them, and the group still ends below its last control.
    QVERIFY(F.Box("E_TLS_Server_Key")->geometry().bottom() < F.Edit("E_TLS_Server_Key_Pass")->y());
    QVERIFY(F.Edit("E_TLS_Server_Key_Pass")->geometry().bottom() < F.Box("E_TLS_Server_Server_Cert")->y());
    QVERIFY(F.Box("E_TLS_Server_Server_Cert")->geometry().bottom() < F.Box("E_TLS_Server_Root_Cert")->y());
    auto* Known = F.Check("CB_TLS_Server_En_Known_Cert");
    QVERIFY(F.Box("E_TLS_Server_Root_Cert")->geometry().bottom() < Known->y());
    QCOMPARE(Group->height(), Group->Header_Height() + Known->geometry().bottom() + 1 + 12);
}

void Test_Par_Gen_Dialog::Gateway_And_Diagnostic_Follow_Their_Check_Box()
{
    Dialog_Fixture F;
    F.Open();
    const auto Gateway_Enabled = [&] {
        int On = 0;
        for (int I = 1; I <= 4; ++I)
            On += F.Edit(QStringLiteral("E_PROFINET_GAT%1").arg(I))->isEnabled();
        return On;
    };
    QCOMPARE(Gateway_Enabled(), 0);
    QVERIFY(!F.Edit("E_PROFINET_Diagnostic")->isEnabled());
    F.Toggle(F.Check("CB_PROFINET_GAT"));
    QCOMPARE(Gateway_Enabled(), 4);
    QVERIFY(!F.Edit("E_PROFINET_Diagnostic")->isEnabled());
    F.Toggle(F.Check("CB_PROFINET_Diagnostic"));
    QVERIFY(F.Edit("E_PROFINET_Diagnostic")->isEnabled());
    // Tab passes over the fields that are off.
    F.Toggle(F.Check("CB_PROFINET_GAT"));
    F.Check("CB_PROFINET_GAT")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(F.Check("CB_PROFINET_GAT"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), F.Edit("E_PROFINET_TunnelPort"));

    // A value kept while its box is off is still saved, and its box on load decides.
    Par_Gen::Values Data = Par_Gen::Defaults();
    Data[Par_Gen::PROFINET_GAT4] = QStringLiteral("254");
    Data[Par_Gen::PROFINET_EN_GAT] = QStringLiteral("1");
    QVERIFY(Par_Gen::Save(F.Space.File_ParGen, Data));
    F.Dialog.hide();
    F.Open();
    QCOMPARE(Gateway_Enabled(), 4);
    QVERIFY(!F.Edit("E_PROFINET_Diagnostic")->isEnabled());
    F.Toggle(F.Check("CB_PROFINET_GAT"));
    F.Click("Btn_OK");
    const Par_Gen::Values Saved = Par_Gen::Load(F.Space.File_ParGen);
    QCOMPARE(Saved[Par_Gen::PROFINET_GAT4], QStringLiteral("254"));
    QCOMPARE(Saved[Par_Gen::PROFINET_EN_GAT], QStringLiteral("0"));
}

void Test_Par_Gen_Dialog::Collapsed_Group_Opens_Expanded_Again()
{
    Dialog_Fixture F;
    F.Open();
    auto* Group = Find<Collapsible_Group>(&F.Dialog, "CP_PROFINET");
    const int Height = Group->height();
    QTest::mouseClick(Group->Header(), Qt::LeftButton);
    QVERIFY(!Group->Is_Expanded());
    F.Click("Btn_Cancel");
    QVERIFY(!F.Dialog.isVisible());
    F.Open();
    QVERIFY(Group->Is_Expanded());
    QCOMPARE(Group->height(), Height);
    QVERIFY(F.Edit("E_PROFINET_IP1")->isVisible());
}

void Test_Par_Gen_Dialog::Validation_Error_Puts_The_Focus_On_Its_Field_data()
{
    QTest::addColumn<QStringList>("Settings");  // element=value pairs
    QTest::addColumn<QString>("Field");
    const auto Set = [](int Element, const char* Value) { return QString::number(Element) + '=' + Value; };
    using namespace Par_Gen;
    QTest::newRow("server port") << QStringList{Set(IEC61850_Server_Port, "10000")} << "E_IEC61850_Server_Port";
    QTest::newRow("address byte") << QStringList{Set(PROFINET_IP3, "300")} << "E_PROFINET_IP3";
    QTest::newRow("mask byte") << QStringList{Set(PROFINET_SM2, "x")} << "E_PROFINET_SM2";
    QTest::newRow("gateway byte") << QStringList{Set(PROFINET_EN_GAT, "1"), Set(PROFINET_GAT4, "256")}
                                  << "E_PROFINET_GAT4";
    QTest::newRow("tunnelling port") << QStringList{Set(PROFINET_PORT, "34962")} << "E_PROFINET_TunnelPort";
    QTest::newRow("input bytes") << QStringList{Set(PROFINET_NB_IN, "1439")} << "E_PROFINET_NByte_In";
    QTest::newRow("output bytes") << QStringList{Set(PROFINET_NB_OUT, "-1")} << "E_PROFINET_NByte_Out";
    QTest::newRow("diagnostic address")
        << QStringList{Set(PROFINET_ENABLE_DIAGNOSTIC, "1"), Set(PROFINET_NB_OUT, "100"),
                       Set(PROFINET_DIAGNOSTIC_ADDRESS, "93")}
        << "E_PROFINET_Diagnostic";
}

void Test_Par_Gen_Dialog::Validation_Error_Puts_The_Focus_On_Its_Field()
{
    QFETCH(QStringList, Settings);
    QFETCH(QString, Field);
    Dialog_Fixture F;
    Par_Gen::Values Data = Par_Gen::Defaults();
    for (const QString& Pair : Settings)
        Data[Pair.section('=', 0, 0).toInt()] = Pair.section('=', 1);
    QVERIFY(Par_Gen::Save(F.Space.File_ParGen, Data));
    F.Open();
    // A short window with the group of the field collapsed: the field is brought back into view.
    F.Dialog.resize(460, 360);
    auto* Group = Find<Collapsible_Group>(&F.Dialog, Field.startsWith("E_PROFINET") ? "CP_PROFINET" : "CP_IEC61850_Server");
    QTest::mouseClick(Group->Header(), Qt::LeftButton);
    QVERIFY(!Group->Is_Expanded());
    F.Click("Btn_OK");
    QCOMPARE(F.Prompts.Messages.size(), 1);
    QVERIFY(F.Dialog.isVisible());
    QLineEdit* Wrong = F.Edit(Field);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Wrong));
    QVERIFY(Group->Is_Expanded());
    QCOMPARE(Wrong->selectedText(), Wrong->text());
    auto* Stack = Find<QScrollArea>(&F.Dialog, "Scroll");
    QVERIFY(Stack->viewport()->rect().contains(Wrong->mapTo(Stack->viewport(), Wrong->rect().center())));
}

QTEST_MAIN(Test_Par_Gen_Dialog)
#include "test_par_gen_dialog.moc"
