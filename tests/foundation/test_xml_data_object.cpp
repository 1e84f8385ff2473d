#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "SerializeLambdas.h"
#include "Zarvo/Serialization/Base64.h"
#include "Zarvo/Serialization/DataBuffer.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/XmlDataObject.h"

using namespace Zarvo::Serialization;

namespace
{

using CWriter = ZarvoTest::CLambdaWriter;
using CReader = ZarvoTest::CLambdaReader;

// The compact buffer form as a string, without its terminating NUL (which
// is checked to be there and to be the only one).
std::string Buffer(const CXmlDataObject& xml)
{
    char* out = nullptr;
    EXPECT_TRUE(xml.SaveToBuffer(out));
    if (out == nullptr)
        return std::string();
    std::string text(out);
    delete[] out;
    return text;
}

// Prints `xml` in buffer form and loads it into `into` (length with the NUL).
bool RoundTrip(const CXmlDataObject& xml, CXmlDataObject& into)
{
    const std::string text = Buffer(xml);
    return into.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size() + 1));
}

std::string Text(const IReadDataStream& stream, const char* name)
{
    char* value = nullptr;
    if (!stream.ReadString(name, value))
        return "<absent>";
    std::string text = value != nullptr ? value : "<null>";
    delete[] value;
    return text;
}

// A file in a fresh folder, removed at the end of the test.
class CTempFile
{
public:
    CTempFile()
    {
        std::string pattern = ::testing::TempDir() + "zarvo_xml_XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* folder = mkdtemp(buffer.data());
        EXPECT_NE(folder, nullptr);
        m_folder = folder != nullptr ? folder : ::testing::TempDir();
        m_path = m_folder + "/state.xml";
    }
    ~CTempFile()
    {
        std::remove(m_path.c_str());
        rmdir(m_folder.c_str());
    }
    const char* Path() const { return m_path.c_str(); }
    const std::string& Folder() const { return m_folder; }

    std::string Read() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    void Write(const std::string& content) const
    {
        std::ofstream out(m_path, std::ios::binary);
        out << content;
    }

private:
    std::string m_folder;
    std::string m_path;
};

const char kExample[] = "<?xml version=\"1.0\" encoding=\"utf-8\" "
                        "?><Preset><version>3</version><g>0.5</g><GUI><b>1</b></GUI></Preset>";

void WriteExample(CXmlDataObject& xml)
{
    EXPECT_TRUE(xml.WriteInt("version", 3));
    EXPECT_TRUE(xml.WriteFloat("g", 0.5f));
    const CWriter gui([](IWriteDataStream& s) { return s.WriteBool("b", true); });
    EXPECT_TRUE(xml.WriteObject("GUI", gui));
}

void ExpectExampleValues(const CXmlDataObject& xml)
{
    int version = 0;
    float g = 0;
    bool b = false;
    EXPECT_TRUE(xml.ReadInt("version", version));
    EXPECT_TRUE(xml.ReadFloat("g", g));
    CReader gui([&](const IReadDataStream& s) { return s.ReadBool("b", b); });
    EXPECT_TRUE(xml.ReadObject("GUI", gui));
    EXPECT_EQ(version, 3);
    EXPECT_EQ(g, 0.5f);
    EXPECT_TRUE(b);
}

} // namespace

// --- Document forms ---

TEST(XmlDataObject, BufferFormIsTheCompactDocumentFollowedByOneNul)
{
    CXmlDataObject xml("Preset");
    WriteExample(xml);

    char* out = nullptr;
    ASSERT_TRUE(xml.SaveToBuffer(out));
    const std::size_t length = std::strlen(kExample);
    EXPECT_EQ(std::string(out), kExample);
    EXPECT_EQ(std::memcmp(out, kExample, length + 1), 0); // the text and exactly one NUL

    CXmlDataObject loaded("Other");
    EXPECT_TRUE(loaded.LoadFromBuffer(out, static_cast<unsigned int>(length + 1)));
    delete[] out;
    ExpectExampleValues(loaded);
}

TEST(XmlDataObject, FileFormIsIndentedByFourSpacesAndLoadsBack)
{
    CTempFile file;
    CXmlDataObject xml("Preset");
    WriteExample(xml);
    ASSERT_TRUE(xml.SaveFile(file.Path()));
    EXPECT_EQ(file.Read(), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                           "<Preset>\n"
                           "    <version>3</version>\n"
                           "    <g>0.5</g>\n"
                           "    <GUI>\n"
                           "        <b>1</b>\n"
                           "    </GUI>\n"
                           "</Preset>\n");

    CXmlDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFile(file.Path()));
    ExpectExampleValues(loaded);
}

TEST(XmlDataObject, ReadingStopsAtTheRootEndTag)
{
    const std::string text = std::string(kExample) + "<Second/>garbage";
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size())));
    ExpectExampleValues(xml);
    EXPECT_EQ(Buffer(xml), kExample);
}

TEST(XmlDataObject, CDataSectionsLoadAndWhatFollowsTheRootIsDropped)
{
    const char text[] = "<Preset><a><![CDATA[x<y]]></a><b>2</b></Preset><Second/>";
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.LoadFromBuffer(text, sizeof text));
    EXPECT_EQ(Text(xml, "a"), "x<y");
    EXPECT_EQ(Buffer(xml), "<Preset><a><![CDATA[x<y]]></a><b>2</b></Preset>");

    // A damaged CDATA section, which TinyXML's stream input stops on with
    // an assertion, fails like any other damage.
    const char damaged[] = "<Preset><a>1</a<![CDATA[x]]></Preset>";
    EXPECT_FALSE(xml.LoadFromBuffer(damaged, sizeof damaged));
    EXPECT_FALSE(xml.HasValue("a"));
}

TEST(XmlDataObject, SaveFileFailsWhenTheFileCannotBeWritten)
{
    CTempFile file;
    CXmlDataObject xml("Preset");
    EXPECT_FALSE(xml.SaveFile((file.Folder() + "/missing/state.xml").c_str()));
}

// --- Numbers ---

namespace
{

// Runs each case once in the classic locale and once under a comma-decimal
// process and global stream locale.
class XmlNumbers : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!GetParam())
            return;
        m_locale.reset(new ZarvoTest::CScopedCommaLocale());
        if (!m_locale->IsActive())
            GTEST_SKIP() << ZarvoTest::kNoCommaLocale;
    }

    void TearDown() override { m_locale.reset(); }

    std::unique_ptr<ZarvoTest::CScopedCommaLocale> m_locale;
};

} // namespace

TEST_P(XmlNumbers, AreWrittenInTheClassicFormat)
{
    CXmlDataObject xml("Preset");
    struct
    {
        std::function<bool(CXmlDataObject&)> write;
        const char* text;
    } cases[] = {
        {[](CXmlDataObject& x) { return x.WriteFloat("n", 0.1f); }, "0.10000000149"},
        {[](CXmlDataObject& x) { return x.WriteFloat("n", 1e-5f); }, "9.9999997474e-06"},
        {[](CXmlDataObject& x) { return x.WriteFloat("n", 1.0f); }, "1"},
        {[](CXmlDataObject& x) { return x.WriteFloat("n", 0.5f); }, "0.5"},
        {[](CXmlDataObject& x) { return x.WriteFloat("n", -2500.25f); }, "-2500.25"},
        {[](CXmlDataObject& x) { return x.WriteDouble("n", 0.1); }, "0.10000000000000000555"},
        {[](CXmlDataObject& x) { return x.WriteDouble("n", 44100.0); }, "44100"},
        {[](CXmlDataObject& x) { return x.WriteInt("n", 1234567); }, "1234567"},
        {[](CXmlDataObject& x) { return x.WriteInt("n", -42); }, "-42"},
        {[](CXmlDataObject& x) { return x.WriteBool("n", true); }, "1"},
        {[](CXmlDataObject& x) { return x.WriteBool("n", false); }, "0"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.write(xml));
        EXPECT_EQ(Text(xml, "n"), c.text);
    }
}

TEST_P(XmlNumbers, AreReadAsTheLongestValidPrefixAndLeaveTheTargetWhenNothingParses)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteString("real", "7.9"));
    ASSERT_TRUE(xml.WriteString("letters", "abc"));
    ASSERT_TRUE(xml.WriteString("two", "2"));
    ASSERT_TRUE(xml.WriteString("one", "1"));
    ASSERT_TRUE(xml.WriteString("padded", "  42px"));
    ASSERT_TRUE(xml.WriteString("comma", "1,5"));

    int i = -1;
    EXPECT_TRUE(xml.ReadInt("real", i));
    EXPECT_EQ(i, 7);
    i = -1;
    EXPECT_TRUE(xml.ReadInt("letters", i));
    EXPECT_EQ(i, -1);
    EXPECT_TRUE(xml.ReadInt("padded", i));
    EXPECT_EQ(i, 42);

    float f = -1;
    EXPECT_TRUE(xml.ReadFloat("real", f));
    EXPECT_EQ(f, 7.9f);
    EXPECT_TRUE(xml.ReadFloat("comma", f));
    EXPECT_EQ(f, 1.0f);
    f = -1;
    EXPECT_TRUE(xml.ReadFloat("letters", f));
    EXPECT_EQ(f, -1.0f);

    double d = -1;
    EXPECT_TRUE(xml.ReadDouble("letters", d));
    EXPECT_EQ(d, -1.0);
    EXPECT_TRUE(xml.ReadDouble("real", d));
    EXPECT_EQ(d, 7.9);

    bool b = false;
    EXPECT_TRUE(xml.ReadBool("two", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(xml.ReadBool("one", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(xml.ReadBool("letters", b));
    EXPECT_TRUE(b);

    EXPECT_FALSE(xml.ReadInt("absent", i));
    EXPECT_FALSE(xml.ReadFloat("absent", f));
    EXPECT_FALSE(xml.ReadDouble("absent", d));
    EXPECT_FALSE(xml.ReadBool("absent", b));
}

TEST_P(XmlNumbers, SurviveASaveAndLoadExactly)
{
    const float floats[] = {0.1f, 1e-5f, 3.4028235e38f, -1.17549435e-38f, 1.0f / 3.0f, 440.0f};
    const double doubles[] = {0.1, 1e-300, 1.7976931348623157e308, -2.0 / 3.0, 44100.0};
    CXmlDataObject xml("Preset");
    for (std::size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
        ASSERT_TRUE(xml.WriteFloat(("f" + std::to_string(i)).c_str(), floats[i]));
    for (std::size_t i = 0; i < sizeof doubles / sizeof doubles[0]; ++i)
        ASSERT_TRUE(xml.WriteDouble(("d" + std::to_string(i)).c_str(), doubles[i]));
    ASSERT_TRUE(xml.WriteInt("min", -2147483647 - 1));

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));
    for (std::size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
    {
        float f = 0;
        EXPECT_TRUE(loaded.ReadFloat(("f" + std::to_string(i)).c_str(), f));
        EXPECT_EQ(f, floats[i]) << i;
    }
    for (std::size_t i = 0; i < sizeof doubles / sizeof doubles[0]; ++i)
    {
        double d = 0;
        EXPECT_TRUE(loaded.ReadDouble(("d" + std::to_string(i)).c_str(), d));
        EXPECT_EQ(d, doubles[i]) << i;
    }
    int min = 0;
    EXPECT_TRUE(loaded.ReadInt("min", min));
    EXPECT_EQ(min, -2147483647 - 1);
}

TEST_P(XmlNumbers, NonFiniteValuesSurviveASaveAndLoad)
{
    const float inf = std::numeric_limits<float>::infinity();
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteFloat("pinf", inf));
    ASSERT_TRUE(xml.WriteFloat("ninf", -inf));
    ASSERT_TRUE(xml.WriteFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(xml.WriteDouble("dinf", -std::numeric_limits<double>::infinity()));
    ASSERT_TRUE(xml.WriteDouble("dnan", std::numeric_limits<double>::quiet_NaN()));

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));
    float f = 0;
    EXPECT_TRUE(loaded.ReadFloat("pinf", f));
    EXPECT_EQ(f, inf);
    EXPECT_TRUE(loaded.ReadFloat("ninf", f));
    EXPECT_EQ(f, -inf);
    f = 0;
    EXPECT_TRUE(loaded.ReadFloat("nan", f));
    EXPECT_TRUE(std::isnan(f));
    double d = 0;
    EXPECT_TRUE(loaded.ReadDouble("dinf", d));
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
    d = 0;
    EXPECT_TRUE(loaded.ReadDouble("dnan", d));
    EXPECT_TRUE(std::isnan(d));
    // Integers do not take these words.
    int i = 5;
    EXPECT_TRUE(loaded.ReadInt("pinf", i));
    EXPECT_EQ(i, 5);
}

INSTANTIATE_TEST_SUITE_P(Locales, XmlNumbers, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "CommaDecimalLocale" : "ClassicLocale"; });

// --- Texts and names ---

TEST(XmlDataObject, TextsKeepTheirBlanksLineBreaksAndSpecialCharacters)
{
    const char* texts[] = {"  leading, trailing and  doubled  blanks  ", "two\nlines\r\nand\ta tab",
                           "<tag attr=\"v\"> & 'quotes' &amp; &#x41; &#x",
                           "Gr\xc3\xbc\xc3\x9f"
                           "e \xe2\x82\xac"};
    CTempFile file;
    for (int mode : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        CXmlDataObject xml("Preset", mode);
        for (std::size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
            ASSERT_TRUE(xml.WriteString(("t" + std::to_string(i)).c_str(), texts[i]));

        CXmlDataObject fromBuffer("Preset", mode);
        ASSERT_TRUE(RoundTrip(xml, fromBuffer));
        ASSERT_TRUE(xml.SaveFile(file.Path()));
        CXmlDataObject fromFile("Preset", mode);
        ASSERT_TRUE(fromFile.LoadFile(file.Path()));
        for (std::size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        {
            const std::string name = "t" + std::to_string(i);
            EXPECT_EQ(Text(fromBuffer, name.c_str()), texts[i]) << "mode " << mode;
            EXPECT_EQ(Text(fromFile, name.c_str()), texts[i]) << "mode " << mode;
        }
    }
}

TEST(XmlDataObject, ABlanksOnlyTextReadsBackEmptyAfterASaveAndLoad)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteString("blanks", "   "));
    EXPECT_EQ(Text(xml, "blanks"), "   ");

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));
    EXPECT_EQ(Text(loaded, "blanks"), "");
}

TEST(XmlDataObject, AnEmptyTextReadsAsEmptyAndHasNoNumberAfterASaveAndLoad)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteString("empty", ""));
    EXPECT_EQ(Text(xml, "empty"), "");
    int n = 5;
    EXPECT_TRUE(xml.ReadInt("empty", n)); // an empty text exists but does not parse
    EXPECT_EQ(n, 5);
    EXPECT_EQ(Buffer(xml), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><empty></empty></Preset>");

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));
    EXPECT_EQ(Text(loaded, "empty"), "");
    EXPECT_FALSE(loaded.ReadInt("empty", n)); // the element has no text any more
    EXPECT_EQ(n, 5);
}

TEST(XmlDataObject, TheFirstOfTwoElementsIsReadAndARewriteMovesTheValueToTheEnd)
{
    const char text[] = "<Root><n>1</n><m>x</m><n>2</n></Root>";
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.LoadFromBuffer(text, sizeof text));
    int n = 0;
    EXPECT_TRUE(xml.ReadInt("n", n));
    EXPECT_EQ(n, 1);

    ASSERT_TRUE(xml.WriteInt("n", 3));
    EXPECT_EQ(Buffer(xml), "<Root><m>x</m><n>2</n><n>3</n></Root>");
    EXPECT_TRUE(xml.ReadInt("n", n));
    EXPECT_EQ(n, 2);
}

TEST(XmlDataObject, NamesThatCannotBeReadBackAreRefusedAndTheRestSurvives)
{
    for (int mode : {kXmlElements, kXmlAttributes})
    {
        CXmlDataObject xml("Preset", mode);
        ASSERT_TRUE(xml.WriteInt("good", 1));
        const CWriter empty([](IWriteDataStream&) { return true; });
        for (const char* name : {"", "1st", "two words", "a<b", "a&b", "-x", ".x", "a/b", "a=b"})
        {
            EXPECT_FALSE(xml.WriteInt(name, 2)) << name;
            EXPECT_FALSE(xml.WriteString(name, "v")) << name;
            EXPECT_FALSE(xml.WriteData(name, "v", 1)) << name;
            EXPECT_FALSE(xml.WriteObject(name, empty)) << name;
            EXPECT_FALSE(xml.HasValue(name)) << name;
        }
        EXPECT_FALSE(xml.WriteInt(nullptr, 2));
        for (const char* name : {"_x", "a1-b.c:d", "Z", "\xc3\xa4hnlich"})
            EXPECT_TRUE(xml.WriteInt(name, 7)) << name;

        CXmlDataObject loaded("Preset", mode);
        ASSERT_TRUE(RoundTrip(xml, loaded)) << Buffer(xml);
        int n = 0;
        EXPECT_TRUE(loaded.ReadInt("good", n));
        EXPECT_EQ(n, 1);
        EXPECT_TRUE(loaded.ReadInt("\xc3\xa4hnlich", n));
        EXPECT_EQ(n, 7);
    }

    // In the typed layout names are attribute values: anything goes.
    CXmlDataObject typed("Preset", kXmlTypedElements);
    EXPECT_TRUE(typed.WriteInt("1 st & <last>", 9));
    CXmlDataObject loaded("Preset", kXmlTypedElements);
    ASSERT_TRUE(RoundTrip(typed, loaded));
    int n = 0;
    EXPECT_TRUE(loaded.ReadInt("1 st & <last>", n));
    EXPECT_EQ(n, 9);
}

// --- Byte blocks and Base64 ---

TEST(Base64, EncodesTheStandardAlphabetWithPadding)
{
    const struct
    {
        const char* data;
        const char* text;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xfb\xff", "+/8="}};
    for (const auto& c : cases)
    {
        std::unique_ptr<char[]> text(Base64Encode(c.data, static_cast<unsigned int>(std::strlen(c.data))));
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text.get(), c.text);

        int size = -1;
        std::unique_ptr<unsigned char[]> bytes(Base64Decode(c.text, size));
        ASSERT_NE(bytes, nullptr);
        ASSERT_EQ(size, static_cast<int>(std::strlen(c.data)));
        EXPECT_EQ(std::memcmp(bytes.get(), c.data, static_cast<std::size_t>(size)), 0);
    }
    EXPECT_EQ(Base64Encode(nullptr, 3), nullptr);
}

TEST(Base64, RoundTripsEveryByteValueAtEveryLengthUpToFourGroups)
{
    std::vector<unsigned char> data(256);
    for (int i = 0; i < 256; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<unsigned char>(255 - i);
    for (unsigned int n = 0; n <= 12; ++n)
    {
        for (unsigned int start = 0; start + n <= data.size(); start += 7)
        {
            std::unique_ptr<char[]> text(Base64Encode(data.data() + start, n));
            ASSERT_EQ(std::strlen(text.get()), 4 * ((n + 2) / 3));
            int size = -1;
            std::unique_ptr<unsigned char[]> bytes(Base64Decode(text.get(), size));
            ASSERT_EQ(size, static_cast<int>(n));
            ASSERT_EQ(std::memcmp(bytes.get(), data.data() + start, n), 0);
        }
    }
}

TEST(Base64, DecodingFollowsTheGroupRulesAndStaysWithinItsSize)
{
    int size = -1;
    EXPECT_EQ(Base64Decode(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_EQ(Base64Decode("QUI", size), nullptr); // 3 characters
    EXPECT_EQ(size, 0);
    EXPECT_EQ(Base64Decode("QUJDR", size), nullptr);

    std::unique_ptr<unsigned char[]> bytes(Base64Decode("", size));
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);

    // "=" third and a letter fourth: 3 bytes, the third the letter's value.
    bytes.reset(Base64Decode("QU=B", size));
    ASSERT_EQ(size, 3);
    EXPECT_EQ(bytes[0], 'A');
    EXPECT_EQ(bytes[2], 1);

    // Two letters and "==": 1 byte.
    bytes.reset(Base64Decode("QQ==", size));
    ASSERT_EQ(size, 1);
    EXPECT_EQ(bytes[0], 'A');

    // Padding in an earlier group counts there and the later bytes follow
    // on (the address sanitizer checks that nothing is written beyond).
    bytes.reset(Base64Decode("AA==AAAA", size));
    ASSERT_EQ(size, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[static_cast<std::size_t>(i)], 0);
    bytes.reset(Base64Decode("QQ==QUI=QUJD", size));
    ASSERT_EQ(size, 6);
    EXPECT_EQ(std::memcmp(bytes.get(), "AABABC", 6), 0);

    // Characters outside the alphabet, bytes from 128 up included, decode
    // like "/".
    std::unique_ptr<unsigned char[]> slashes(Base64Decode("////", size));
    ASSERT_EQ(size, 3);
    for (const char* other : {"\x80\xff\xc3\xa4", "!*-\x01", "\xff\xfe\x90~"})
    {
        int otherSize = -1;
        std::unique_ptr<unsigned char[]> decoded(Base64Decode(other, otherSize));
        ASSERT_EQ(otherSize, 3);
        EXPECT_EQ(std::memcmp(decoded.get(), slashes.get(), 3), 0);
    }
}

TEST(XmlDataObject, ByteBlocksRoundTripAndAnEmptyBlockBecomesNullAfterASaveAndLoad)
{
    const unsigned char block[] = {0, 1, 2, 0x7f, 0x80, 0xff, '<', '&', 0};
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteData("block", block, sizeof block));
    ASSERT_TRUE(xml.WriteData("empty", nullptr, 0));
    ASSERT_TRUE(xml.WriteString("odd", "QUJ"));
    EXPECT_FALSE(xml.WriteData("bad", nullptr, 3));
    EXPECT_FALSE(xml.WriteData("bad", block, -1));
    EXPECT_FALSE(xml.HasValue("bad"));

    void* data = nullptr;
    int size = -1;
    ASSERT_TRUE(xml.ReadData("empty", data, size));
    EXPECT_NE(data, nullptr); // an empty text decodes to a zero-length block
    EXPECT_EQ(size, 0);
    delete[] static_cast<unsigned char*>(data);

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));
    ASSERT_TRUE(loaded.ReadData("block", data, size));
    ASSERT_EQ(size, static_cast<int>(sizeof block));
    EXPECT_EQ(std::memcmp(data, block, sizeof block), 0);
    delete[] static_cast<unsigned char*>(data);

    data = &size;
    ASSERT_TRUE(loaded.ReadData("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    data = &size;
    EXPECT_TRUE(loaded.ReadData("odd", data, size)); // not Base64: no data, still true
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(loaded.ReadData("absent", data, size));
}

namespace
{

// Fills an in-memory object with every kind of value, nested objects
// included.
void FillEveryKind(CMemDataObject& mem)
{
    const unsigned char block[] = {0xde, 0xad, 0, 0xbe, 0xef};
    mem.WriteBool("bool", true);
    mem.WriteInt("int", -123456);
    mem.WriteFloat("float", 0.1f);
    mem.WriteDouble("double", -1e-300);
    mem.WriteString("string", " text <&> ");
    mem.WriteString("null", nullptr);
    mem.WriteData("block", block, sizeof block);
    mem.WriteData("emptyBlock", nullptr, 0);
    const CWriter inner([](IWriteDataStream& s) { return s.WriteFloat("deep", 2.5f); });
    const CWriter nested(
        [&](IWriteDataStream& s) {
            return s.WriteInt("level", 1) && s.WriteString("name", "nested") && s.WriteObject("inner", inner);
        });
    mem.WriteObject("object", nested);
}

void ExpectEveryKind(const CMemDataObject& mem)
{
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(mem.ReadBool("bool", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(mem.ReadInt("int", i));
    EXPECT_EQ(i, -123456);
    EXPECT_TRUE(mem.ReadFloat("float", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(mem.ReadDouble("double", d));
    EXPECT_EQ(d, -1e-300);
    // Kinds are kept: no value reads as another kind.
    EXPECT_FALSE(mem.ReadFloat("int", f));
    EXPECT_FALSE(mem.ReadInt("float", i));
    EXPECT_FALSE(mem.ReadDouble("float", d));
    EXPECT_FALSE(mem.ReadInt("bool", i));
    EXPECT_EQ(Text(mem, "string"), " text <&> ");
    EXPECT_EQ(Text(mem, "null"), "<null>");

    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(mem.ReadData("block", data, size));
    ASSERT_EQ(size, 5);
    EXPECT_EQ(std::memcmp(data, "\xde\xad\0\xbe\xef", 5), 0);
    delete[] static_cast<unsigned char*>(data);
    ASSERT_TRUE(mem.ReadData("emptyBlock", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(mem.ReadString("block", *reinterpret_cast<char**>(&data)));

    int level = 0;
    std::string name;
    float deep = 0;
    CReader inner([&](const IReadDataStream& s) { return s.ReadFloat("deep", deep); });
    CReader nested(
        [&](const IReadDataStream& s)
        {
            name = Text(s, "name");
            return s.ReadInt("level", level) && s.ReadObject("inner", inner);
        });
    EXPECT_TRUE(mem.ReadObject("object", nested));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(name, "nested");
    EXPECT_EQ(deep, 2.5f);
}

} // namespace

TEST(XmlDataObject, AnInMemoryObjectWrittenAsXmlKeepsKindsAndBytes)
{
    CMemDataObject mem;
    FillEveryKind(mem);
    ExpectEveryKind(mem);

    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteObject("state", mem));
    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(RoundTrip(xml, loaded));

    CMemDataObject back;
    ASSERT_TRUE(loaded.ReadObject("state", back));
    EXPECT_EQ(back.GetCount(), mem.GetCount());
    ExpectEveryKind(back);
}

// --- Damaged input ---

namespace
{

void ExpectNoCurrentElement(CXmlDataObject& xml)
{
    int n = 0;
    char* text = nullptr;
    void* data = nullptr;
    int size = 0;
    CReader any([](const IReadDataStream&) { return true; });
    const CWriter none([](IWriteDataStream&) { return true; });
    EXPECT_FALSE(xml.HasValue("version"));
    EXPECT_FALSE(xml.ReadInt("version", n));
    EXPECT_FALSE(xml.ReadString("version", text));
    EXPECT_FALSE(xml.ReadData("version", data, size));
    EXPECT_FALSE(xml.ReadObject("GUI", any));
    EXPECT_FALSE(xml.WriteInt("version", 1));
    EXPECT_FALSE(xml.WriteString("s", "v"));
    EXPECT_FALSE(xml.WriteObject("o", none));
    EXPECT_FALSE(xml.RemoveValue("version"));
    xml.Clear();
}

} // namespace

TEST(XmlDataObject, EveryTruncationOfAChunkFailsToLoadAndLeavesNoCurrentElement)
{
    CXmlDataObject source("Preset");
    WriteExample(source);
    ASSERT_TRUE(source.WriteString("name", "a & b"));
    const std::string chunk = Buffer(source);

    const std::size_t rootEnd = chunk.rfind("</Preset>");
    for (std::size_t length = 0; length < rootEnd + std::strlen("</Preset>"); ++length)
    {
        CXmlDataObject xml("Preset");
        ASSERT_TRUE(xml.WriteInt("version", 9));
        EXPECT_FALSE(xml.LoadFromBuffer(chunk.c_str(), static_cast<unsigned int>(length))) << length;
        ExpectNoCurrentElement(xml);
        if (HasFailure())
            FAIL() << "truncated at " << length << ": " << chunk.substr(0, length);
    }
}

TEST(XmlDataObject, TextThatIsNotXmlFailsToLoad)
{
    const std::string texts[] = {"not xml at all", "<Preset><a>1</b></Preset>",
                                 "<Preset><a>&#xZZ;</a></Preset>", "<?xml version=\"1.0\" ?>", "",
                                 // A NUL byte inside the root (a damaged chunk) ends the text.
                                 std::string("<Preset><a>1\0</a></Preset>", 26),
                                 std::string("<Preset><a>1</a>\0</Preset>", 26),
                                 std::string("<Preset><a\0>1</a></Preset>", 26)};
    for (const std::string& text : texts)
    {
        CXmlDataObject xml("Preset");
        EXPECT_FALSE(xml.LoadFromBuffer(text.c_str(), static_cast<unsigned int>(text.size()))) << text;
        ExpectNoCurrentElement(xml);
    }
    CXmlDataObject xml("Preset");
    EXPECT_FALSE(xml.LoadFromBuffer(nullptr, 10));
    ExpectNoCurrentElement(xml);
}

TEST(XmlDataObject, AFailedFileLoadLeavesNoCurrentElementUntilCreateDocument)
{
    CTempFile file;
    CXmlDataObject xml("Presets");
    EXPECT_FALSE(xml.LoadFile(file.Path())); // no such file
    ExpectNoCurrentElement(xml);

    file.Write("<?xml version=\"1.0\" ?>\n<Presets>\n    <a>1</a>\n    <b>2");
    EXPECT_FALSE(xml.LoadFile(file.Path()));
    ExpectNoCurrentElement(xml);

    xml.CreateDocument("Presets");
    EXPECT_TRUE(xml.WriteInt("count", 0));
    EXPECT_EQ(Buffer(xml), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Presets><count>0</count></Presets>");
}

TEST(XmlDataObject, CreateDocumentOnALoadedDocumentKeepsTheOldRootCurrent)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteInt("a", 1));
    xml.CreateDocument("Other");
    int a = 0;
    EXPECT_TRUE(xml.ReadInt("a", a));
    EXPECT_EQ(a, 1);
}

// --- Layout modes ---

TEST(XmlDataObject, TypedElementsAreFoundByTheirNameAttributeWhateverTheirTag)
{
    CXmlDataObject xml("Preset", kXmlTypedElements);
    ASSERT_TRUE(xml.WriteInt("i", 4));
    ASSERT_TRUE(xml.WriteString("s", "12"));
    ASSERT_TRUE(xml.WriteBool("b", true));
    ASSERT_TRUE(xml.WriteFloat("f", 0.5f));
    ASSERT_TRUE(xml.WriteDouble("d", 0.25));
    ASSERT_TRUE(xml.WriteData("x", "A", 1));
    const CWriter nested([](IWriteDataStream& s) { return s.WriteInt("n", 1); });
    ASSERT_TRUE(xml.WriteObject("o", nested));
    EXPECT_EQ(Buffer(xml),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset>"
              "<INTEGER name=\"i\">4</INTEGER><STRING name=\"s\">12</STRING>"
              "<BOOL name=\"b\">1</BOOL><FLOAT name=\"f\">0.5</FLOAT><DOUBLE name=\"d\">0.25</DOUBLE>"
              "<DATA name=\"x\">QQ==</DATA><OBJECT name=\"o\"><INTEGER name=\"n\">1</INTEGER></OBJECT>"
              "</Preset>");

    CXmlDataObject loaded("Preset", kXmlTypedElements);
    ASSERT_TRUE(RoundTrip(xml, loaded));
    int n = 0;
    EXPECT_TRUE(loaded.ReadInt("s", n)); // a "STRING" read as a number
    EXPECT_EQ(n, 12);
    EXPECT_EQ(Text(loaded, "i"), "4"); // an "INTEGER" read as a text
    EXPECT_TRUE(loaded.HasValue("o"));
    EXPECT_FALSE(loaded.HasValue("INTEGER"));
    CReader reader([&](const IReadDataStream& s) { return s.ReadInt("n", n); });
    n = 0;
    EXPECT_TRUE(loaded.ReadObject("o", reader));
    EXPECT_EQ(n, 1);

    ASSERT_TRUE(loaded.RemoveValue("s"));
    EXPECT_FALSE(loaded.HasValue("s"));
    ASSERT_TRUE(loaded.WriteInt("i", 5)); // replaces, moved to the end
    EXPECT_NE(Buffer(loaded).find(
                  "<OBJECT name=\"o\"><INTEGER name=\"n\">1</INTEGER></OBJECT><INTEGER name=\"i\">5"),
              std::string::npos);
}

TEST(XmlDataObject, AttributeLayoutKeepsScalarsInAttributesAndObjectsInElements)
{
    CXmlDataObject xml("Preset", kXmlAttributes);
    ASSERT_TRUE(xml.WriteInt("i", 4));
    ASSERT_TRUE(xml.WriteString("s", " v "));
    const CWriter nested([](IWriteDataStream& s) { return s.WriteFloat("f", 0.5f); });
    ASSERT_TRUE(xml.WriteObject("o", nested));
    EXPECT_EQ(
        Buffer(xml),
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset i=\"4\" s=\" v \"><o f=\"0.5\" /></Preset>");

    CXmlDataObject loaded("Preset", kXmlAttributes);
    ASSERT_TRUE(RoundTrip(xml, loaded));
    EXPECT_EQ(Text(loaded, "s"), " v ");
    EXPECT_TRUE(loaded.HasValue("o"));
    EXPECT_EQ(Text(loaded, "o"), ""); // a nested object read as a text
    int n = 0;
    EXPECT_FALSE(loaded.ReadInt("o", n));
    float f = 0;
    CReader reader([&](const IReadDataStream& s) { return s.ReadFloat("f", f); });
    EXPECT_TRUE(loaded.ReadObject("o", reader));
    EXPECT_EQ(f, 0.5f);

    // Writing a scalar under an object's name replaces the object.
    ASSERT_TRUE(loaded.WriteInt("o", 1));
    EXPECT_EQ(Buffer(loaded),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset i=\"4\" s=\" v \" o=\"1\" />");
    loaded.Clear();
    EXPECT_EQ(Buffer(loaded), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset />");
}

TEST(XmlDataObject, RemoveValueAndClear)
{
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(xml.WriteInt("a", 1));
    ASSERT_TRUE(xml.WriteInt("b", 2));
    EXPECT_TRUE(xml.RemoveValue("absent"));
    EXPECT_TRUE(xml.RemoveValue("a"));
    EXPECT_FALSE(xml.HasValue("a"));
    EXPECT_TRUE(xml.HasValue("b"));
    xml.Clear();
    EXPECT_FALSE(xml.HasValue("b"));
    EXPECT_EQ(Buffer(xml), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset />");
}

TEST(XmlDataObject, AFailedObjectWriteKeepsItsElementAndReportsFalse)
{
    CXmlDataObject xml("Preset");
    const CWriter failing([](IWriteDataStream& s) { return s.WriteInt("partial", 1) && false; });
    EXPECT_FALSE(xml.WriteObject("o", failing));
    EXPECT_TRUE(xml.HasValue("o"));
    EXPECT_EQ(Buffer(xml),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset><o><partial>1</partial></o></Preset>");
    CReader failingReader([](const IReadDataStream&) { return false; });
    EXPECT_FALSE(xml.ReadObject("o", failingReader));
    EXPECT_FALSE(xml.ReadObject("absent", failingReader));
}

// --- Texts that are not UTF-8, and foreign prologues ---

TEST(XmlDataObject, BytesOutsideUtf8AreStoredAsLatin1CharactersSoTheDocumentLoadsAgain)
{
    // Read as the start of a UTF-8 sequence, a stray lead byte before the
    // closing quote or '<' would swallow it, and the printed document would
    // not load again.
    const struct
    {
        const char* written;
        const char* read;
    } cases[] = {
        {"Caf\xe9", "Caf\xc3\xa9"},                        // Latin-1 from a host
        {"tit\xfe\xff\xff\xf1le", "tit\xc3\xbe\xc3\xbf\xc3\xbf\xc3\xb1le"},
        {"end\xf1", "end\xc3\xb1"},                        // a lead byte at the very end
        {"\xe2\x82", "\xc3\xa2\xc2\x82"},                  // a truncated sequence
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                  // an overlong form
        {"ok \xe2\x82\xac \xf0\x9f\x8e\xb5", "ok \xe2\x82\xac \xf0\x9f\x8e\xb5"},
    };
    for (int mode : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        CXmlDataObject xml("Preset", mode);
        for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
            ASSERT_TRUE(xml.WriteString(("t" + std::to_string(i)).c_str(), cases[i].written));
        ASSERT_TRUE(xml.WriteInt("after", 5));
        CXmlDataObject loaded("Preset", mode);
        ASSERT_TRUE(RoundTrip(xml, loaded)) << "mode " << mode;
        for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
            EXPECT_EQ(Text(loaded, ("t" + std::to_string(i)).c_str()), cases[i].read) << "mode " << mode;
        int after = 0;
        EXPECT_TRUE(loaded.ReadInt("after", after));
        EXPECT_EQ(after, 5);
    }
}

TEST(XmlDataObject, BytesOutsideUtf8ReadAsLatin1CharactersFromABufferAndAFile)
{
    const char text[] = "<Preset><a>x\xf1</a><b>\xe9t\xe9</b></Preset>";
    CXmlDataObject fromBuffer("Preset");
    ASSERT_TRUE(fromBuffer.LoadFromBuffer(text, sizeof text));
    EXPECT_EQ(Text(fromBuffer, "a"), "x\xc3\xb1");
    EXPECT_EQ(Text(fromBuffer, "b"), "\xc3\xa9t\xc3\xa9");

    CTempFile file;
    {
        std::ofstream out(file.Path(), std::ios::binary);
        out << "<Preset>\r\n<a>x\xf1</a>\r\n<b>two\r\nlines\rend</b></Preset>";
    }
    CXmlDataObject fromFile("Preset");
    ASSERT_TRUE(fromFile.LoadFile(file.Path()));
    EXPECT_EQ(Text(fromFile, "a"), "x\xc3\xb1");
    // Line breaks read as TinyXML's own file reader reads them.
    EXPECT_EQ(Text(fromFile, "b"), "two\nlines\nend");
}

TEST(XmlDataObject, NamesThatAreNotUtf8AreRefusedInEveryLayout)
{
    for (int mode : {kXmlElements, kXmlTypedElements, kXmlAttributes})
    {
        CXmlDataObject xml("Preset", mode);
        for (const char* name : {"tit\xf1", "\xe9t\xe9", "a\xc3"})
        {
            EXPECT_FALSE(xml.WriteInt(name, 2)) << "mode " << mode;
            EXPECT_FALSE(xml.WriteString(name, "v")) << "mode " << mode;
            EXPECT_FALSE(xml.HasValue(name)) << "mode " << mode;
        }
        EXPECT_EQ(Buffer(xml), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Preset />");
    }
}

TEST(XmlDataObject, ALoadedDocumentKeepsOnlyItsRootAndTheStandardDeclaration)
{
    // A '>' inside the declaration's version (read by the string parser,
    // which a CDATA section selects), printed back as it was read, would give
    // a document that does not load again.
    const char* const standard = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
    const struct
    {
        const char* text;
        bool declared;
    } cases[] = {
        {"<?xml version=\"1>encoding=\" ?><Preset><a>1</a><b><![CDATA[x]]></b></Preset>", true},
        {"<!-- a comment --><?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!-- another -->"
         "<Preset><a>1</a><b><![CDATA[x]]></b></Preset>",
         true},
        {"<!-- a comment --><Preset><a>1</a><b><![CDATA[x]]></b></Preset>", false},
    };
    for (const auto& c : cases)
    {
        const std::string expected =
            std::string(c.declared ? standard : "") + "<Preset><a>1</a><b><![CDATA[x]]></b></Preset>";
        CXmlDataObject xml("Other");
        ASSERT_TRUE(xml.LoadFromBuffer(c.text, static_cast<unsigned int>(std::strlen(c.text)))) << c.text;
        EXPECT_EQ(Buffer(xml), expected) << c.text;
        CXmlDataObject again("Other");
        EXPECT_TRUE(RoundTrip(xml, again)) << c.text;

        CTempFile file;
        {
            std::ofstream out(file.Path(), std::ios::binary);
            out << c.text;
        }
        CXmlDataObject fromFile("Other");
        ASSERT_TRUE(fromFile.LoadFile(file.Path())) << c.text;
        EXPECT_EQ(Buffer(fromFile), expected) << c.text;
    }
}

TEST(XmlDataObject, UnknownMarkupInsideTheRootIsDroppedSoTheDocumentLoadsAgain)
{
    // "<<" inside the root (read by the string parser, which a CDATA section
    // selects) is unknown markup: kept, it would be printed back as text
    // that the reader refuses.
    const char text[] = "<Root><a>1</a><b><![CDATA[x]]></b>t<</c><?xml version=\"1>\" ?></Root>";
    CXmlDataObject xml("Other");
    ASSERT_TRUE(xml.LoadFromBuffer(text, sizeof text));
    EXPECT_EQ(Buffer(xml), "<Root><a>1</a><b><![CDATA[x]]></b>t</Root>");
    CXmlDataObject again("Other");
    ASSERT_TRUE(RoundTrip(xml, again));
    int a = 0;
    EXPECT_TRUE(again.ReadInt("a", a));
    EXPECT_EQ(a, 1);
}

TEST(XmlDataObject, ElementsNestedBeyondTheLimitFailToLoadInsteadOfOverflowingTheStack)
{
    // Without the limit, 100000 nested start tags would overflow the stack in
    // TinyXML's reader (stream and string parser alike).
    const auto nested = [](std::size_t depth, const std::string& inner)
    {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i)
            text += "<a x='>'>";
        text += inner;
        for (std::size_t i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    const std::size_t limit = CXmlDataObject::kMaxDepth;
    CTempFile file;
    for (const std::string& inner : {std::string("1"), std::string("<![CDATA[1]]>")})
    {
        const struct
        {
            std::string text;
            bool loads;
        } cases[] = {
            {nested(limit, inner), true},
            {nested(limit + 1, inner), false},
            {nested(100000, inner), false},
            // Empty elements, comments and end tags do not nest.
            {"<r>" + std::string(1000, ' ') + "<e/><!-- <a><a> --><b></b><c x='<d>'/></r>", true},
        };
        for (const auto& c : cases)
        {
            CXmlDataObject xml("Other");
            EXPECT_EQ(xml.LoadFromBuffer(c.text.c_str(), static_cast<unsigned int>(c.text.size())), c.loads)
                << c.text.size() << " bytes, " << inner;
            {
                std::ofstream out(file.Path(), std::ios::binary);
                out << c.text;
            }
            CXmlDataObject fromFile("Other");
            EXPECT_EQ(fromFile.LoadFile(file.Path()), c.loads) << c.text.size() << " bytes, " << inner;
        }
    }
}
