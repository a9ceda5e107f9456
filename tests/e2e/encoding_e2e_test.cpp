// Files other programs write, end to end: comments Notepad saved in UTF-8,
// descript.ion in UTF-8 with a Cyrillic name and a description of several
// lines (as Total Commander and Double Commander write it) and in code page
// 866 (as Far Manager writes it), and the download address of a file's
// Zone.Identifier stream.
#include <gtest/gtest.h>

#include "driver.h"
#include "inspect.h"
#include "ui/editor_layout.h"
#include "ui/viewer_layout.h"

using namespace glossira;
using namespace glossira::e2e;
using namespace glossira::editor_ids;

namespace {

const std::string kMark = "\xEF\xBB\xBF";

class TodaysFiles : public ::testing::Test {
protected:
    void TearDown() override { DeleteSetting(L"ZoneInfo"); }

    HWND Start(const std::wstring& target)
    {
        WriteFileBytes(dir / target, "data");
        app = std::make_unique<Program>(L"\"" + (dir / target) + L"\"");
        editor = app->WaitWindow(L"TForm1");
        memo = editor ? Control(editor, kMemo1) : nullptr;
        return editor;
    }
    bool MemoBecomes(const std::wstring& text)
    {
        return Eventually([&] { return EditText(memo) == text; }, 10000);
    }
    // Typed at the start of the comment.
    void TypeAtStart(const std::wstring& text)
    {
        const std::wstring before = EditText(memo);
        SendMessageW(memo, EM_SETSEL, 0, 0);
        Type(memo, text);
        ASSERT_EQ(EditText(memo), text + before);
    }

    Folder dir;
    std::unique_ptr<Program> app;
    HWND editor = nullptr;
    HWND memo = nullptr;
};

}  // namespace

TEST_F(TodaysFiles, Utf8CommentWithAndWithoutTheMarkIsEditedAndSavedBackInUtf8)
{
    for (const std::string& mark : {std::string(), kMark}) {
        SCOPED_TRACE(mark.empty() ? "without the mark" : "with the mark");
        WriteFileBytes(dir / L"a.txt", mark + Utf8(L"Заметка № 1\r\nвторая строка\r\n"));
        ASSERT_TRUE(Start(L"a.zip"));
        ASSERT_TRUE(MemoBecomes(L"Заметка № 1\r\nвторая строка\r\n"));
        TypeAtStart(L"Ёж ");
        Click(Control(editor, kBitBtn2));
        EXPECT_EQ(app->WaitExit(), 0);
        EXPECT_EQ(ReadFileBytes(dir / L"a.txt"), mark + Utf8(L"Ёж Заметка № 1\r\nвторая строка\r\n"));
    }
    // A Windows-1251 comment stays Windows-1251.
    WriteFileBytes(dir / L"a.txt", "\xCF\xF0\xE8\xE2\xE5\xF2");  // Привет
    ASSERT_TRUE(Start(L"a.zip"));
    ASSERT_TRUE(MemoBecomes(L"Привет"));
    TypeAtStart(L"Ё");
    Click(Control(editor, kBitBtn2));
    EXPECT_EQ(app->WaitExit(), 0);
    EXPECT_EQ(ReadFileBytes(dir / L"a.txt"), "\xA8\xCF\xF0\xE8\xE2\xE5\xF2");
}

TEST_F(TodaysFiles, TheViewerShowsAUtf8CommentAsItsText)
{
    WriteFileBytes(dir / L"a.txt", kMark + Utf8(L"Заметка\nиз Блокнота"));
    app = std::make_unique<Program>(L"\"" + (dir / L"a.txt") + L"\"");
    HWND viewer = app->WaitWindow(L"TForm3", 60000);
    ASSERT_TRUE(viewer);
    memo = Control(viewer, viewer_ids::kMemo1);
    EXPECT_TRUE(MemoBecomes(L"Заметка\r\nиз Блокнота")) << Utf8(EditText(memo));
    PressKey(memo, VK_ESCAPE);
    EXPECT_EQ(app->WaitExit(), 0);
}

TEST_F(TodaysFiles, Utf8CommentBeyondWindows1251IsExplainedOnOpeningAndNeverSaved)
{
    const std::string bytes = Utf8(L"中文 и текст\r\n");
    WriteFileBytes(dir / L"a.txt", bytes);
    app = std::make_unique<Program>(L"\"" + (dir / L"a.zip") + L"\"");
    HWND box = app->WaitMessageBox();
    ASSERT_TRUE(box) << "no word on opening";
    const std::wstring said = MessageText(box);
    EXPECT_NE(said.find(L"содержит символы, которых нет в кодировке Windows-1251"), std::wstring::npos) << Utf8(said);
    EXPECT_NE(said.find(dir / L"a.txt"), std::wstring::npos) << Utf8(said);
    Answer(box, IDOK);
    editor = app->WaitWindow(L"TForm1");
    ASSERT_TRUE(editor);
    memo = Control(editor, kMemo1);
    ASSERT_TRUE(MemoBecomes(L"?? и текст\r\n"));
    TypeAtStart(L"x");

    Click(Control(editor, kBitBtn2));
    box = app->WaitMessageBox();
    ASSERT_TRUE(box) << "the save was not refused";
    EXPECT_EQ(Utf8(MessageText(box)), Utf8(said));
    Answer(box, IDOK);
    EXPECT_TRUE(Eventually([&] { return !IsWindow(box); }, 5000));
    EXPECT_TRUE(app->HasVisibleWindow(L"TForm1"));
    EXPECT_EQ(ReadFileBytes(dir / L"a.txt"), bytes);
    EXPECT_FALSE(CloseAndAnswer(*app, editor, IDNO).empty());
    EXPECT_EQ(app->WaitExit(), 0);
    EXPECT_EQ(ReadFileBytes(dir / L"a.txt"), bytes);
}

TEST_F(TodaysFiles, Utf8DescriptIonWithACyrillicNameAndADescriptionOfSeveralLines)
{
    WriteFileBytes(dir / L"descript.ion",
                   kMark + Utf8(L"other.zip Другое\r\n\"Отчёт за год.pdf\" Годовой отчёт\\nвторая строка\\n— конец") +
                       "\x04\xC2\r\n" + Utf8(L"Отчёт.pdf старый\x04") + "Zplugin\r\n");
    ASSERT_TRUE(Start(L"Отчёт за год.pdf"));
    EXPECT_TRUE(MemoBecomes(L"\"Отчёт за год.pdf\" Годовой отчёт\r\nвторая строка\r\n— конец\r\n"))
        << Utf8(EditText(memo));
    Click(Control(editor, kBitBtn2));
    EXPECT_EQ(app->WaitExit(), 0);
    // The comment is a new one: Windows-1251, its first line naming the file.
    EXPECT_EQ(ReadFileBytes(dir / L"Отчёт за год.txt"),
              "\"\xCE\xF2\xF7\xB8\xF2 \xE7\xE0 \xE3\xEE\xE4.pdf\" \xC3\xEE\xE4\xEE\xE2\xEE\xE9 \xEE\xF2\xF7\xB8\xF2\r\n"
              "\xE2\xF2\xEE\xF0\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\n\x97 \xEA\xEE\xED\xE5\xF6\r\n");

    // The other program's area is dropped from a hit.
    ASSERT_TRUE(Start(L"Отчёт.pdf"));
    EXPECT_TRUE(MemoBecomes(L"Отчёт.pdf старый\r\n")) << Utf8(EditText(memo));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);
}

// Double Commander: UTF-8 with its mark, a name with blanks in quotes, the
// lines of a description joined by no-break spaces, no mark at the end.
TEST_F(TodaysFiles, DoubleCommanderDescriptIonGivesADescriptionOfTwoLines)
{
    WriteFileBytes(dir / L"descript.ion", kMark + Utf8(L"other.zip Другое\r\n\"Отчёт за год.pdf\" Годовой отчёт\u00A0"
                                                       L"вторая строка\r\n"));
    ASSERT_TRUE(Start(L"Отчёт за год.pdf"));
    EXPECT_TRUE(MemoBecomes(L"\"Отчёт за год.pdf\" Годовой отчёт\r\nвторая строка\r\n")) << Utf8(EditText(memo));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);
}

// Far Manager: code page 866, read as such for a Latin name and a quoted
// Cyrillic one alike. The bytes come from the system's own code page 866.
TEST_F(TodaysFiles, FarManagerDescriptIonInCodePage866)
{
    const std::wstring text = L"readme.txt Прочти меня\r\nsetup.zip Программа установки, версия 2\r\n"
                              L"\"Мой отчёт.doc\" Отчёт за год\r\n";
    std::string oem(text.size(), '\0');
    ASSERT_EQ(WideCharToMultiByte(866, 0, text.data(), static_cast<int>(text.size()), oem.data(),
                                  static_cast<int>(oem.size()), nullptr, nullptr),
              static_cast<int>(text.size()));
    ASSERT_EQ(oem.substr(0, 13), "readme.txt \x8F\xE0") << "not code page 866";
    WriteFileBytes(dir / L"descript.ion", oem);
    ASSERT_TRUE(Start(L"setup.zip"));
    EXPECT_TRUE(MemoBecomes(L"setup.zip Программа установки, версия 2\r\n")) << Utf8(EditText(memo));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);
    ASSERT_TRUE(Start(L"Мой отчёт.doc"));
    EXPECT_TRUE(MemoBecomes(L"\"Мой отчёт.doc\" Отчёт за год\r\n")) << Utf8(EditText(memo));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);
}

TEST_F(TodaysFiles, ZoneIdentifierGivesTheDownloadAddressOnlyWithTheSetting)
{
    WriteFileBytes(dir / L"setup.zip:Zone.Identifier",
                   "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://example.org/files\r\n"
                   "HostUrl=https://user:secret@dl.example.org/setup.zip\r\n");
    WriteFileBytes(dir / L"reget.log", "setup.zip 1024 bytes\r\n");
    ASSERT_TRUE(Start(L"setup.zip"));
    ASSERT_TRUE(MemoBecomes(L"setup.zip 1024 bytes\r\n")) << Utf8(EditText(memo));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);

    WriteSetting(L"ZoneInfo", 1);
    ASSERT_TRUE(Start(L"setup.zip"));
    ASSERT_TRUE(MemoBecomes(L"setup.zip загружен с https://dl.example.org/setup.zip, страница https://example.org/files\r\n"
                            L"setup.zip 1024 bytes\r\n"))
        << Utf8(EditText(memo));
    Click(Control(editor, kBitBtn2));
    EXPECT_EQ(app->WaitExit(), 0);
    // Its line names the file: the next start finds the header and harvests nothing more.
    ASSERT_TRUE(Start(L"setup.zip"));
    EXPECT_TRUE(MemoBecomes(L"setup.zip загружен с https://dl.example.org/setup.zip, страница https://example.org/files\r\n"
                            L"setup.zip 1024 bytes\r\n"));
    CloseBox(editor);
    EXPECT_EQ(app->WaitExit(), 0);
}
