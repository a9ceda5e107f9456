// What the harvest reads today: logs in UTF-8 or UTF-16 with their mark or
// in code page 866, description lists with other programs' areas and
// descriptions of several lines, and the download address in a file's
// Zone.Identifier stream.
#include <gtest/gtest.h>

#include "utf16_bytes.h"

#include <random>

#include "core/cp1251.h"
#include "core/text.h"
#include "reference_scan.h"
#include "sources/cp866.h"
#include "sources/description_text.h"
#include "sources/harvest.h"
#include "sources/log_encoding.h"
#include "sources/log_scanner.h"
#include "sources/zone_identifier.h"
#include "unit/memory_fs.h"

using namespace glossira;
using glossira::test::MemoryFileSystem;
using Lines = std::vector<std::string>;

namespace {

const std::string kDir = "D:\\dl\\";
const std::string kMark8 = "\xEF\xBB\xBF";
const std::string kMark16 = "\xFF\xFE";

std::string Utf16(const std::string& cp1251) { return test::Utf16LeBytes(ToUtf16(cp1251)); }

// Windows-1251 text back into code page 866, through the program's own table.
std::string To866(const std::string& cp1251)
{
    std::string from(256, '\0');
    for (int b = 255; b >= 0; --b) {
        char c = static_cast<char>(b), last = 0;
        Cp866To1251(&c, 1, last);
        from[static_cast<unsigned char>(c)] = static_cast<char>(b);
    }
    std::string out;
    for (char c : cp1251) out += from[static_cast<unsigned char>(c)];
    return out;
}

struct Folder {
    MemoryFileSystem fs;
    Settings settings;
    RunState run;
    explicit Folder(const std::string& name = "setup.zip")
    {
        run.TargetDir = kDir;
        run.TargetName = name;
        run.TargetPath = kDir + name;
        fs.files[run.TargetPath] = "PK";
    }
    void Log(const std::string& name, const std::string& bytes) { fs.files[kDir + name] = bytes; }
    void Zone(const std::string& text) { fs.files[run.TargetPath + ":Zone.Identifier"] = text; }
    HarvestResult Run() { return Harvest(fs, settings, run); }
};

// The scanner over the decoded log, as the harvest runs it.
Lines Read(const std::string& bytes, const std::string& name, bool all, std::size_t block, std::size_t chunk)
{
    MemoryFileSystem fs;
    fs.files["f"] = bytes;
    fs.readChunk = chunk;
    LogScanner scanner(name, block);
    const std::string upper = UpperCase1251(name);
    Lines hits;
    auto file = DecodedLog(fs.OpenRead("f"));
    scanner.Scan(*file, [&] { return DecodedLog(fs.OpenRead("f")); }, all, hits,
                 [&](std::string& line) { return AsInserted(line, upper, NoBreakSpaceBreaks(file->Encoding())); });
    return hits;
}

}  // namespace

TEST(DecodedLog, MarkedLogsAgreeWithAWholeDecodingOverEveryBlockBoundary)
{
    const std::string name = FromUtf8("Отчёт.zip");
    // Text pieces, and between them the multi-line mark as description lists
    // write it: the raw bytes 0x04 0xC2 (in UTF-8 a malformed lone 0xC2).
    const Lines pieces = {FromUtf8("мусор\r\nотчёт.ZIP из сети\r\nещё отчёт.zip"),
                          "\r\n" + std::string(40, 'x') + FromUtf8(" отчёт.zip первая\\nвторая"),
                          FromUtf8("\nконец")};
    auto join = [&](auto encode, const std::string& mark, const std::string& severalLines) {
        std::string out = mark;
        for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? severalLines : "") + encode(pieces[i]);
        return out;
    };
    auto same = [](const std::string& s) { return s; };
    const std::string utf8 = join([](const std::string& s) { return ToUtf8(s); }, kMark8, "\x04\xC2");
    const std::string utf8Char = join([](const std::string& s) { return ToUtf8(s); }, kMark8, "\x04\xC3\x82");
    const std::string utf16 = join(Utf16, kMark16, std::string("\x04\0\xC2\0", 4));
    const std::string plain = join(same, "", "\x04\xC2");
    const std::string oem = join(To866, "", "\x04\xC2");
    // The marks themselves, every UTF-8 sequence and each 0x04 0xC2 pair land
    // on both sides of a boundary somewhere in these sizes.
    for (const std::string& bytes : {utf8, utf8Char, utf16, plain, oem}) {
        const Lines expected = ReferenceRead(bytes, name, true);
        ASSERT_EQ(expected, (Lines{FromUtf8("отчёт.ZIP из сети"), FromUtf8("ещё отчёт.zip"),
                                   std::string(40, 'x') + FromUtf8(" отчёт.zip первая\nвторая")}));
        for (bool all : {false, true})
            for (std::size_t block = 1; block <= 13; ++block)
                for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, block})
                    ASSERT_EQ(Read(bytes, name, all, block, chunk), ReferenceRead(bytes, name, all))
                        << "block " << block << " chunk " << chunk << " all " << all;
    }
}

TEST(DecodedLog, AgreesOnRandomMarkedTexts)
{
    std::mt19937 random(20261209);
    const std::string alphabet = FromUtf8("aAбБ\r\n \x04\xC2\\n\x1a\xB9\x98\u00A0") + "\xA3\xAE";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        std::size_t size = random() % 200;
        for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
        std::string bytes = round % 3 == 0 ? kMark8 + ToUtf8(text) : round % 3 == 1 ? kMark16 + Utf16(text) : text;
        if (round % 7 == 0 && !bytes.empty()) bytes.pop_back();  // a sequence cut off at the end
        const std::string name = FromUtf8(round % 2 ? "аб" : "Ab");
        for (std::size_t block : {std::size_t{1}, std::size_t{4}, std::size_t{9}})
            ASSERT_EQ(Read(bytes, name, true, block, 3), ReferenceRead(bytes, name, true)) << round;
    }
}

TEST(DecodedLog, AFileWithoutAMarkPassesByteForByte)
{
    const std::string bytes = "\xEF\xBB" "x\xFF\r\n" + ToUtf8(FromUtf8("ж"));  // half a mark is no mark
    MemoryFileSystem fs;
    fs.files["f"] = bytes;
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
        fs.readChunk = chunk;
        auto log = DecodedLog(fs.OpenRead("f"));
        EXPECT_EQ(ReadAll(*log), bytes);
    }
    fs.files["empty"] = "";
    EXPECT_EQ(ReadAll(*DecodedLog(fs.OpenRead("empty"))), "");
    fs.files["mark"] = kMark8;
    EXPECT_EQ(ReadAll(*DecodedLog(fs.OpenRead("mark"))), "");
    EXPECT_EQ(DecodedLog(nullptr), nullptr);
}

TEST(Harvest, Utf8DescriptIonWithACyrillicTargetNameIsMatchedAndInsertedIn1251)
{
    Folder f(FromUtf8("Отчёт 2024.pdf"));
    f.Log("descript.ion", kMark8 + ToUtf8(FromUtf8("other.pdf Другое\r\n\"Отчёт 2024.pdf\" Годовой отчёт — итог ✓\r\n")));
    f.Log("reget.log", kMark16 + Utf16(FromUtf8("D:\\dl\\отчёт 2024.pdf from http://h/\r\n")));
    HarvestResult r = f.Run();
    EXPECT_EQ(r.lines, (Lines{FromUtf8("\"Отчёт 2024.pdf\" Годовой отчёт — итог ?"),
                              FromUtf8("D:\\dl\\отчёт 2024.pdf from http://h/")}));
    EXPECT_TRUE(r.headerFound);
    // Without the mark the same UTF-8 bytes are read as they are: no match.
    f.Log("descript.ion", ToUtf8(FromUtf8("\"Отчёт 2024.pdf\" x\r\n")));
    f.fs.files.erase(kDir + "reget.log");
    EXPECT_EQ(f.Run().lines, Lines{});
}

TEST(DescriptionLines, AreasAreRemovedAndTheMultiLineFormBecomesLines)
{
    EXPECT_EQ(DescriptionLines("a.zip one\\ntwo\\n\\nfour\x04\xC2"), (Lines{"a.zip one", "two", "", "four"}));
    EXPECT_EQ(DescriptionLines("a.zip x\\ny\x04\xC2\x04Qdata"), (Lines{"a.zip x", "y"}));
    EXPECT_EQ(DescriptionLines("a.zip x\\ny\x04Qdata"), Lines{"a.zip x\\ny"});  // not the multi-line form
    EXPECT_EQ(DescriptionLines("a.zip x\x04\xC2more"), Lines{"a.zip x"});       // 0xC2 with data of its own
    EXPECT_EQ(DescriptionLines("a.zip x\x04"), Lines{"a.zip x"});
    EXPECT_EQ(DescriptionLines("a.zip \\n plain"), Lines{"a.zip \\n plain"});   // no 0x04: untouched
    EXPECT_EQ(DescriptionLines(""), Lines{""});
}

TEST(Harvest, MultiLineDescriptionsArriveAsTheirLinesAndAreasAreDropped)
{
    Folder f;
    f.Log("descript.ion", "setup.zip Installer\\nversion 2.3\\nfrom the vendor\x04\xC2\r\n");
    f.Log("reget.log", "setup.zip 100 bytes\x04\x0A\x01\x02 plugin data\r\n");
    f.fs.files[kDir + "reget.log"][20] = '\x05';  // no LF may end the line early
    EXPECT_EQ(f.Run().lines, (Lines{"setup.zip Installer", "version 2.3", "from the vendor", "setup.zip 100 bytes"}));

    // The name only in another program's area is no hit: the next line is.
    f.fs.files.erase(kDir + "reget.log");
    f.Log("descript.ion", "other.zip x\x04Zsetup.zip\r\nsetup.zip real\x04\xC2\r\n");
    HarvestResult r = f.Run();
    EXPECT_EQ(r.lines, Lines{"setup.zip real"});
    f.Log("descript.ion", "other.zip x\x04Zsetup.zip\r\n");
    r = f.Run();
    EXPECT_EQ(r.lines, Lines{});
    EXPECT_FALSE(r.headerFound);

    // Several hits with NoOneStr: each keeps its lines in order, the last hit first.
    f.settings.NoOneStr = true;
    f.Log("descript.ion", "setup.zip a\\nb\x04\xC2\nsetup.zip c\\nd\x04\xC2\n");
    EXPECT_EQ(f.Run().lines, (Lines{"setup.zip c", "d", "setup.zip a", "b"}));
}

// A description of several lines as Double Commander writes it: one line
// whose line breaks are U+00A0. Only a list with a mark means them so; in a
// Windows-1251 list 0xA0 is a no-break space, kept byte for byte.
TEST(Harvest, NoBreakSpacesBreakADescriptionOnlyInAMarkedList)
{
    EXPECT_EQ(DescriptionLines("a.zip one\xA0two\xA0", true), (Lines{"a.zip one", "two", ""}));
    EXPECT_EQ(DescriptionLines("a.zip x\xA0y\\nz\x04\xC2", true), (Lines{"a.zip x", "y", "z"}));
    EXPECT_EQ(DescriptionLines("a.zip x\xA0y", false), Lines{"a.zip x\xA0y"});

    Folder f(FromUtf8("Отчёт за год.pdf"));
    const std::string line = FromUtf8("\"Отчёт за год.pdf\" Годовой отчёт\u00A0вторая строка");
    const Lines two = {FromUtf8("\"Отчёт за год.pdf\" Годовой отчёт"), FromUtf8("вторая строка")};
    f.Log("descript.ion", kMark8 + ToUtf8(FromUtf8("other.pdf x\u00A0y\r\n") + line + "\r\n"));
    EXPECT_EQ(f.Run().lines, two);
    f.Log("descript.ion", kMark16 + Utf16(line));
    EXPECT_EQ(f.Run().lines, two);
    f.Log("descript.ion", line + "\r\n");
    EXPECT_EQ(f.Run().lines, Lines{line});
    // A name that holds a no-break space is still found, the line whole.
    Folder g(FromUtf8("два\u00A0слова.txt"));
    g.Log("descript.ion", kMark8 + ToUtf8(g.run.TargetName + " x"));
    EXPECT_EQ(g.Run().lines, Lines{g.run.TargetName + " x"});
}

// Russian text from iconv -t CP866 beside the same text in Windows-1251.
struct TwoCodePages {
    const char* utf8;
    const char* cp866;
};
const TwoCodePages kRussian[] = {
    {"Съешь же ещё этих мягких французских булок, да выпей чаю.",
     "\x91\xEA\xA5\xE8\xEC \xA6\xA5 \xA5\xE9\xF1 \xED\xE2\xA8\xE5 \xAC\xEF\xA3\xAA\xA8\xE5 "
     "\xE4\xE0\xA0\xAD\xE6\xE3\xA7\xE1\xAA\xA8\xE5 \xA1\xE3\xAB\xAE\xAA, \xA4\xA0 \xA2\xEB\xAF\xA5\xA9 \xE7\xA0\xEE."},
    {"setup.exe Программа установки", "setup.exe \x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xE3\xE1\xE2\xA0\xAD\xAE\xA2\xAA\xA8"},
    {"\"Мой отчёт.doc\" Отчёт за год", "\"\x8C\xAE\xA9 \xAE\xE2\xE7\xF1\xE2.doc\" \x8E\xE2\xE7\xF1\xE2 \xA7\xA0 \xA3\xAE\xA4"},
    {"ПРОГРАММА УСТАНОВКИ", "\x8F\x90\x8E\x83\x90\x80\x8C\x8C\x80 \x93\x91\x92\x80\x8D\x8E\x82\x8A\x88"},
    // A few Cyrillic letters in a Latin line.
    {"readme.txt см. ниже", "readme.txt \xE1\xAC. \xAD\xA8\xA6\xA5"},
    {"photo.jpg кот", "photo.jpg \xAA\xAE\xE2"},
};

TEST(Cp866, RussianTextIsToldApartInBothCodePages)
{
    for (const auto& t : kRussian) {
        EXPECT_TRUE(LooksLikeCp866(t.cp866)) << t.utf8;
        EXPECT_FALSE(LooksLikeCp866(FromUtf8(t.utf8))) << t.utf8;
        EXPECT_FALSE(LooksLikeCp866(t.utf8)) << t.utf8 << " in UTF-8 without a mark";
    }
    // Windows-1251 that holds the bytes of frequent 866 letters: Ё, quotes,
    // dashes, the no-break space, the soft hyphen, ©, ®.
    for (const char* text : {"Ёлка", "«где»", "“код” — он…", "a.zip\u00A0описание", "пере\u00ADнос", "Microsoft® Office © 2003",
                             "касперский®", "№ 5, 20 °C"})
        EXPECT_FALSE(LooksLikeCp866(FromUtf8(text))) << text;
    // A few letters of both halves only say nothing: left as Windows-1251.
    EXPECT_FALSE(LooksLikeCp866("a.zip \xE2\xE3\xE2"));  // тут
    EXPECT_FALSE(LooksLikeCp866("plain ASCII\r\n"));
    EXPECT_FALSE(LooksLikeCp866(""));
    // A word of box drawing beside 866 text counts against it.
    EXPECT_TRUE(LooksLikeCp866("\xA3\xAE\xA4 \xAA\xAE\xE2 \xA7\xA0 \xC9\xCD\xBB"));
    EXPECT_FALSE(LooksLikeCp866("\xA3\xAE\xA4 \xC9\xCD\xBB"));
}

TEST(Cp866, EveryRussianLetterBecomesItsWindows1251Byte)
{
    std::string text = "\x80\x81\x82\x83\x84\x85\xF0\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96"
                       "\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xF1\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD"
                       "\xAE\xAF\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF \xFC \xC9\xCD\xBB x\x04\xC2";
    char last = 0;
    // In two pieces, the second starting with the byte after Ctrl-D.
    Cp866To1251(text.data(), text.size() - 1, last);
    Cp866To1251(text.data() + text.size() - 1, 1, last);
    EXPECT_EQ(text, FromUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя № ??? x") + "\x04\xC2");
}

TEST(ZoneIdentifier, TheLineNamesTheFileItsAddressAndPage)
{
    const std::string stream =
        "[ZoneTransfer]\r\nZoneId=3\r\nReferrerUrl=https://example.org/page?id=1\r\nHostUrl=https://dl.example.org/setup.zip\r\n";
    EXPECT_EQ(ZoneLine(stream, "setup.zip"),
              FromUtf8("setup.zip загружен с https://dl.example.org/setup.zip, страница https://example.org/page?id=1"));
    EXPECT_EQ(ZoneLine(" [zonetransfer] \nhosturl = ftp://h/a\n", "a"), FromUtf8("a загружен с ftp://h/a"));
    EXPECT_EQ(ZoneLine("[ZoneTransfer]\r\nZoneId=3\r\n", "a"), std::nullopt);
    EXPECT_EQ(ZoneLine("[Other]\r\nHostUrl=http://h/\r\n[ZoneTransfer]\r\nZoneId=3\r\n", "a"), std::nullopt);
    EXPECT_EQ(ZoneLine("[ZoneTransfer]\r\nHostUrl=\r\n", "a"), std::nullopt);
    EXPECT_EQ(ZoneLine("", "a"), std::nullopt);
}

TEST(ZoneIdentifier, CredentialsAreRemoved)
{
    EXPECT_EQ(WithoutCredentials("ftp://user:secret@host.org/pub/a.zip"), "ftp://host.org/pub/a.zip");
    EXPECT_EQ(WithoutCredentials("https://a%40b:p@ss@host:8080?x=@"), "https://host:8080?x=@");
    EXPECT_EQ(WithoutCredentials("https://token@host"), "https://host");
    EXPECT_EQ(WithoutCredentials("https://host/path@x"), "https://host/path@x");  // not in the authority
    EXPECT_EQ(WithoutCredentials("about:internet"), "about:internet");
    EXPECT_EQ(ZoneLine("[ZoneTransfer]\nHostUrl=http://u:p@h/a\nReferrerUrl=http://me:pw@r/\n", "a"),
              FromUtf8("a загружен с http://h/a, страница http://r/"));
}

TEST(Harvest, ZoneIdentifierLineOnlyWithTheSettingAndOnTop)
{
    Folder f;
    f.Log("descript.ion", "setup.zip Installer\r\n");
    f.fs.files["E:\\x.log"] = "e setup.zip\n";
    f.settings.LogPath = true;
    f.settings.PathStrLog = "E:\\x.log";
    f.Zone("[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://h/setup.zip\r\n");
    EXPECT_EQ(f.Run().lines, (Lines{"e setup.zip", "setup.zip Installer"}));
    f.settings.ZoneInfo = true;
    EXPECT_EQ(f.Run().lines,
              (Lines{FromUtf8("setup.zip загружен с https://h/setup.zip"), "e setup.zip", "setup.zip Installer"}));

    // Alone, it is a hit that sets HeaderFound.
    f.settings.LogPath = false;
    f.fs.files.erase(kDir + "descript.ion");
    HarvestResult r = f.Run();
    EXPECT_EQ(r.lines, Lines{FromUtf8("setup.zip загружен с https://h/setup.zip")});
    EXPECT_TRUE(r.headerFound);
    // A stream written with a UTF-16 mark reads the same.
    f.Zone(kMark16 + Utf16("[ZoneTransfer]\r\nHostUrl=https://h/setup.zip\r\n"));
    EXPECT_EQ(f.Run().lines, Lines{FromUtf8("setup.zip загружен с https://h/setup.zip")});
}

TEST(Harvest, ZoneIdentifierMissingEmptyOrUnreadableIsSkippedSilently)
{
    Folder f;
    f.settings.ZoneInfo = true;
    f.Log("reget.log", "r setup.zip\n");
    HarvestResult r = f.Run();
    EXPECT_EQ(r.lines, Lines{"r setup.zip"});
    EXPECT_FALSE(r.error);
    const std::string stream = f.run.TargetPath + ":Zone.Identifier";
    f.Zone("[ZoneTransfer]\r\nZoneId=3\r\n");
    EXPECT_EQ(f.Run().lines, Lines{"r setup.zip"});
    f.Zone("[ZoneTransfer]\r\nHostUrl=http://h/\r\n");
    f.fs.locked.insert(stream);
    EXPECT_EQ(f.Run().lines, Lines{"r setup.zip"});
    f.fs.locked.clear();
    f.fs.failAfter[stream] = 5;
    r = f.Run();
    EXPECT_EQ(r.lines, Lines{"r setup.zip"});
    EXPECT_FALSE(r.error);
    // A log that cannot be opened ends the harvest before the stream.
    f.fs.failAfter.clear();
    f.fs.locked.insert(kDir + "reget.log");
    r = f.Run();
    EXPECT_EQ(r.lines, Lines{});
    EXPECT_FALSE(r.headerFound);
    // An empty target name matches nothing, the stream included.
    f.fs.locked.clear();
    f.run.TargetName = "";
    EXPECT_EQ(f.Run().lines, Lines{});
}
