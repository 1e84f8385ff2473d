// The values that collection items make from variables spend the
// substitution budget of the parse that builds them; a count changed later
// rebuilds the items within a budget of its own.

#include "ModelBuilderTestSupport.h"

#include "Zarvo/DataModel/Collection.h"

namespace
{

using namespace ModelBuilderTest;
using Zarvo::DataModel::ICollection;

using ModelCollectionSubstitutions = ModelBuilderFixture;

// "b10": 1008 KB made from 1008 bytes in ten doublings (2 MB made in all).
std::string DoublingVariables()
{
    std::string text = "<VARIABLE id='b0' value='" + std::string(1008, 'a') + "'/>";
    for (int i = 1; i <= 10; ++i)
    {
        const std::string before = "$b" + std::to_string(i - 1) + "$";
        text += "<VARIABLE id='b" + std::to_string(i) + "' value='" + before + before + "'/>";
    }
    return text;
}

TEST_F(ModelCollectionSubstitutions, ItemsSpendTheParsesBudgetAndEachCountChangeHasItsOwn)
{
    static_assert(CSkinParser::kSubstitutionBudget == 16ull << 20, "the counts below are sized for 16 MB");
    // Each item makes a value of 1008 KB (its name before "b10", which the
    // recording substituted already): the parse, after the 3 MB of the
    // variables and the recording, builds 13 items with their values whole.
    EXPECT_FALSE(ParseBody(DoublingVariables() +
                           "<COLLECTION id='c' count='20' max_count='20'>"
                           "<PARAM id='$item_id$.v' pad='$item_id$$b10$'/></COLLECTION>"));
    const std::vector<std::string> errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(
        errors.front().rfind("Substitution limit reached: more than 16777216 bytes made by variables in "
                             "one parse; the value of '",
                             0),
        0u)
        << errors.front();
    EXPECT_EQ(errors.back(), "Fatal error: model parsing failed");
    EXPECT_NE(Param("c[12].v"), nullptr);
    // Past the budget the items' names are not made either (the item at the
    // edge keeps its name when it is made before the value that passes).
    EXPECT_EQ(Param("c[14].v"), nullptr);
    EXPECT_EQ(Param("c[19].v"), nullptr);

    // A count change builds its items within 16 MB of their own.
    ICollection* collection = Find<ICollection>("c");
    ASSERT_NE(collection, nullptr);
    collection->SetCount(0);
    collection->SetCount(20);
    // (The item at the edge keeps its name when it is made before the
    // value that passes the budget.)
    EXPECT_NE(Param("c[15].v"), nullptr);
    EXPECT_EQ(Param("c[17].v"), nullptr);
}

} // namespace
