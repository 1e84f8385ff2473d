#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "Zarvo/Containers/NamedAttributes.h"
#include "Zarvo/Serialization/MemDataObject.h"
#include "Zarvo/Serialization/NamedAttributesSerializer.h"
#include "Zarvo/Serialization/NamedValues.h"

using namespace Zarvo;
using Containers::CColor;
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;
using Containers::TIConstValueIterator;

namespace
{

CNamedAttributes Make(const std::map<std::string, std::string>& values)
{
    CNamedAttributes attributes;
    for (const auto& value : values)
        attributes.SetValue(value.first.c_str(), value.second.c_str());
    return attributes;
}

// The set's content, walking its names and values iterators together.
std::map<std::string, std::string> Content(const IConstNamedAttributes& attributes)
{
    std::map<std::string, std::string> content;
    std::unique_ptr<TIConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<TIConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    EXPECT_TRUE(names->IsEnd());
    for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
    {
        EXPECT_FALSE(values->IsEnd());
        EXPECT_EQ(content.count(names->Get()), 0u);
        content[names->Get()] = values->Get();
    }
    EXPECT_TRUE(values->IsEnd());
    return content;
}

} // namespace

// --- The set ---

TEST(NamedAttributes, SetValueAddsOrReplacesAndANullValueIsTheEmptyText)
{
    CNamedAttributes attributes;
    attributes.SetValue("width", "100");
    attributes.SetValue("width", "200");
    attributes.SetValue("label", nullptr);
    attributes.SetValue("", "no name");
    EXPECT_EQ(attributes.GetCount(), 3);
    EXPECT_STREQ(attributes.GetValue("width"), "200");
    ASSERT_NE(attributes.GetValue("label"), nullptr);
    EXPECT_STREQ(attributes.GetValue("label"), "");
    EXPECT_TRUE(CNamedAttributes::IsValue(attributes, "label", ""));
    EXPECT_STREQ(attributes.GetValue(""), "no name");
    EXPECT_EQ(attributes.GetValue("Width"), nullptr); // case-sensitive
    EXPECT_FALSE(CNamedAttributes::IsValue(attributes, "absent", ""));

    attributes.RemoveValue("width");
    attributes.RemoveValue("absent");
    EXPECT_EQ(attributes.GetValue("width"), nullptr);
    EXPECT_EQ(Content(attributes), (std::map<std::string, std::string>{{"label", ""}, {"", "no name"}}));
    attributes.Clear();
    EXPECT_EQ(attributes.GetCount(), 0);
    EXPECT_EQ(Content(attributes).size(), 0u);
}

TEST(NamedAttributes, NamesAndValuesIteratorsWalkTogetherAndCopiesHoldTheSameAttributes)
{
    std::map<std::string, std::string> expected;
    CNamedAttributes attributes;
    for (int i = 0; i < 500; ++i) // beyond the initial bucket count
    {
        const std::string name = "n" + std::to_string(i);
        expected[name] = "v" + std::to_string(i * 7);
        attributes.SetValue(name.c_str(), expected[name].c_str());
    }
    EXPECT_EQ(Content(attributes), expected);

    const CNamedAttributes copy(attributes);
    EXPECT_EQ(Content(copy), expected);
    const IConstNamedAttributes& view = attributes;
    const CNamedAttributes fromInterface(view);
    EXPECT_EQ(Content(fromInterface), expected);

    CNamedAttributes merged = Make({{"n1", "old"}, {"extra", "x"}});
    merged.AddAll(attributes);
    expected["extra"] = "x";
    EXPECT_EQ(Content(merged), expected);
}

// --- Typed reads ---

namespace
{

void ExpectNumberReads()
{
    const CNamedAttributes attributes = Make({{"padded", " 42"},
                                              {"letter", "x42"},
                                              {"unit", "12px"},
                                              {"negative", "-7"},
                                              {"empty", ""},
                                              {"gain", "0.5dB"},
                                              {"comma", "1,5"},
                                              {"exponent", "1e3"}});
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "padded", -1), 42);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "letter", -1), -1);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "unit", -1), 12);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "negative", -1), -7);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "empty", -1), -1);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "absent", -1), -1);
    EXPECT_EQ(CNamedAttributes::GetInt(attributes, "gain", -1), 0);

    EXPECT_EQ(CNamedAttributes::GetFloat(attributes, "gain", -1.0f), 0.5f);
    EXPECT_EQ(CNamedAttributes::GetFloat(attributes, "comma", -1.0f), 1.0f);
    EXPECT_EQ(CNamedAttributes::GetFloat(attributes, "exponent", -1.0f), 1000.0f);
    EXPECT_EQ(CNamedAttributes::GetFloat(attributes, "letter", -1.5f), -1.5f);
    EXPECT_EQ(CNamedAttributes::GetFloat(attributes, "absent", 2.25f), 2.25f);
}

} // namespace

TEST(NamedAttributes, NumbersReadTheLeadingNumberOrFallBackToTheDefault)
{
    ExpectNumberReads();
}

TEST(NamedAttributes, NumbersAreReadWithADecimalPointUnderACommaLocale)
{
    ZarvoTest::CScopedCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << ZarvoTest::kNoCommaLocale;
    ExpectNumberReads();
}

TEST(NamedAttributes, ColoursAreHexadecimalAfterTheFirstCharacterWhenTheValueHoldsAHash)
{
    const CColor fallback{1, 2, 3};
    const struct
    {
        const char* value;
        CColor colour;
    } cases[] = {
        {"#FF8000", {255, 128, 0}},
        {"#00f", {0, 0, 15}},
        {"#FFFFFF", {255, 255, 255}},
        {"#zz", {0, 0, 0}},
        {"#", {0, 0, 0}},
        {"FF0000", fallback},
        {"red", fallback},
        {"a#12", {0, 0, 0}},
        {"#123456789", {0x45, 0x67, 0x89}},
        {"# 0x10", {0, 0, 16}},
        {"#80ff00ff", {0xff, 0, 0xff}},
    };
    for (const auto& c : cases)
    {
        const CNamedAttributes attributes = Make({{"colour", c.value}});
        EXPECT_EQ(CNamedAttributes::GetColor(attributes, "colour", fallback), c.colour) << c.value;
    }
    EXPECT_EQ(CNamedAttributes::GetColor(CNamedAttributes(), "colour", fallback), fallback);
}

TEST(NamedAttributes, FlagsMatchOnlyTheExactText)
{
    const CNamedAttributes attributes = Make({{"bold", "true"}, {"italic", "True"}});
    EXPECT_TRUE(CNamedAttributes::IsValue(attributes, "bold", "true"));
    EXPECT_FALSE(CNamedAttributes::IsValue(attributes, "italic", "true"));
    EXPECT_FALSE(CNamedAttributes::IsValue(attributes, "underline", "true"));
}

TEST(NamedAttributes, FilePathsAppendTheValueToTheFolder)
{
    const CNamedAttributes attributes = Make({{"image", "img/knob.png"},
                                              {"absolute", "/abs/knob.png"},
                                              {"windows", "img\\\\knob.png"},
                                              {"empty", ""}});
    const struct
    {
        const char* name;
        const char* folder;
        const char* path;
    } cases[] = {
        {"image", "gui/dark", "gui/dark/img/knob.png"},
        {"image", "gui/dark/", "gui/dark/img/knob.png"},
        {"image", nullptr, "img/knob.png"},
        {"image", "", "img/knob.png"},
        {"absolute", "gui", "gui/abs/knob.png"},
        {"windows", "gui", "gui/img/knob.png"},
        {"empty", nullptr, ""},
        {"absent", "gui", nullptr},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<char[]> path(CNamedAttributes::GetFilePath(attributes, c.name, c.folder));
        if (c.path == nullptr)
            EXPECT_EQ(path, nullptr) << c.name;
        else
            EXPECT_STREQ(path.get(), c.path) << c.name << " in " << (c.folder ? c.folder : "(null)");
    }
}

// --- Variables ---

TEST(NamedAttributes, SubstituteVariablesReplacesKnownNamesBetweenMarkers)
{
    const CNamedAttributes variables =
        Make({{"width", "200"}, {"a", "1"}, {"b", "2"}, {"dollar", "$width$"}, {"none", ""}});
    const struct
    {
        const char* text;
        const char* result; // null: unchanged
    } cases[] = {
        {"$width$px", "200px"},  {"a$b", nullptr},
        {"$height$", nullptr},   {"5$$width$", "5$200"},
        {"$dollar$", "$width$"}, // inserted values are not scanned again
        {"$a$b$", "12"},         // both share the marker between them
        {"$a$$b$", "12"},        {"x$width$y$width$z", "x200y200z"},
        {"[$none$]", "[]"},      {"$width", nullptr},
        {"$$", nullptr},         {"no markers", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
    {
        Core::CCharString text(c.text);
        EXPECT_EQ(Containers::SubstituteVariables(variables, text, '$'), c.result != nullptr) << c.text;
        EXPECT_STREQ(text.GetString(), c.result != nullptr ? c.result : c.text);
    }

    Core::CCharString other("%width%");
    EXPECT_TRUE(Containers::SubstituteVariables(variables, other, '%'));
    EXPECT_STREQ(other.GetString(), "200");
}

TEST(NamedAttributes, SubstituteAttributeVariablesRewritesTheChangedValuesOnly)
{
    const CNamedAttributes variables = Make({{"width", "200"}, {"a", "1"}, {"b", "2"}});
    CNamedAttributes attributes =
        Make({{"w", "$width$"}, {"h", "fixed"}, {"x", "$a$$b$"}, {"u", "$unknown$"}});
    EXPECT_TRUE(Containers::SubstituteAttributeVariables(variables, attributes, '$'));
    EXPECT_EQ(Content(attributes), (std::map<std::string, std::string>{
                                       {"w", "200"}, {"h", "fixed"}, {"x", "12"}, {"u", "$unknown$"}}));
    EXPECT_FALSE(Containers::SubstituteAttributeVariables(variables, attributes, '$'));
}

// --- Serialisation ---

TEST(NamedAttributesSerialization, ASetReadBackHoldsExactlyTheWrittenAttributes)
{
    const CNamedAttributes written =
        Make({{"a", "1"}, {"empty", ""}, {"", "no name"}, {"text", " with blanks "}});
    Serialization::CMemDataObject stream;
    EXPECT_TRUE(Serialization::CNamedAttributesSerializer(&written).Serialize(stream));
    int count = 0;
    EXPECT_TRUE(stream.ReadInt("count", count));
    EXPECT_EQ(count, 4);
    Serialization::TSerializableNamedValue<char*> item;
    EXPECT_TRUE(stream.ReadObject("0", item));
    EXPECT_TRUE(stream.ReadObject("3", item));
    EXPECT_FALSE(stream.HasValue("4"));

    CNamedAttributes read = Make({{"other", "x"}, {"a", "old"}});
    EXPECT_TRUE(Serialization::CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_EQ(Content(read), Content(written));
}

TEST(NamedAttributesSerialization, ACountBeyondTheItemsFailsAndAddsTheEmptyAttribute)
{
    const CNamedAttributes written = Make({{"a", "1"}, {"b", "2"}});
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(Serialization::CNamedAttributesSerializer(&written).Serialize(stream));
    ASSERT_TRUE(stream.WriteInt("count", 4));

    CNamedAttributes read;
    EXPECT_FALSE(Serialization::CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_EQ(Content(read), (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"", ""}}));
}

TEST(NamedAttributesSerialization, AStreamWithoutCountReadsAsAnEmptySet)
{
    Serialization::CMemDataObject stream;
    CNamedAttributes read = Make({{"other", "x"}});
    EXPECT_TRUE(Serialization::CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_EQ(read.GetCount(), 0);
}

TEST(NamedAttributesSerialization, TheSerializableWrapperStoresTheSetAsANestedObject)
{
    CNamedAttributes source = Make({{"x", "1"}, {"y", "2"}});
    Serialization::CSerializableNamedAttributes sourceObject(&source);
    const Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> named(
        "defs", &sourceObject);
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("definition", named));

    CNamedAttributes target;
    Serialization::CSerializableNamedAttributes targetObject(&target);
    Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes> read(nullptr,
                                                                                               &targetObject);
    EXPECT_TRUE(stream.ReadObject("definition", read));
    EXPECT_STREQ(read.GetName().GetString(), "defs");
    EXPECT_EQ(Content(target), Content(source));

    // The deserialising face reaches the same reader.
    CNamedAttributes again;
    Serialization::CSerializableNamedAttributes againObject(&again);
    Serialization::IDeSerialize& face = againObject;
    Serialization::CMemDataObject flat;
    ASSERT_TRUE(sourceObject.Serialize(flat));
    EXPECT_TRUE(face.DeSerialize(flat));
    EXPECT_EQ(Content(again), Content(source));
}
