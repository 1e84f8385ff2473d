// Chained compositions and n-ary operations over functions of x.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FunctionTestSupport.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/FunctionsAggregate.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Math/UnaryFunctions.h"
#include "Zarvo/Runtime/ClassIds.h"
#include "Zarvo/Runtime/ObjectsFactory.h"

using namespace Zarvo;
using namespace Zarvo::Math;
using namespace ZarvoTest;
namespace FL = Zarvo::Math::FunctionsLibrary;

namespace
{

using SumOperation = TFunctionsOperation<&FL::Sum>;
using DifferenceOperation = TFunctionsOperation<&FL::Difference>;
using ProductOperation = TFunctionsOperation<&FL::Product>;
using DivisionOperation = TFunctionsOperation<&FL::Division>;
using Square = TFunction<&FL::Square>;
using Negate = TFunction<&FL::Negate>;

class MathAggregates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterMathClasses();
        CCountedFunction::alive = 0;
    }
    void TearDown() override { EXPECT_EQ(CCountedFunction::alive, 0) << "counted functions leaked"; }
};

// Fills an aggregate's slots in order; null leaves a slot empty.
void Fill(TNFunctionsAggregate<IFunction>& aggregate, std::initializer_list<const IFunction*> operands)
{
    aggregate.SetCount(static_cast<int>(operands.size()));
    int i = 0;
    for (const IFunction* operand : operands)
        aggregate.SetOperand(i++, operand);
}

} // namespace

TEST_F(MathAggregates, EmptyOperationsGiveZeroAndAnEmptyCompositionGivesX)
{
    const SumOperation sum;
    const DifferenceOperation difference;
    const ProductOperation product;
    const DivisionOperation division;
    const CFunctionsComposition composition;
    for (float x : SampleArguments())
    {
        EXPECT_EQ(sum.GetValue(x), 0.0f);
        EXPECT_EQ(difference.GetValue(x), 0.0f);
        EXPECT_EQ(product.GetValue(x), 0.0f);
        EXPECT_EQ(division.GetValue(x), 0.0f);
        EXPECT_EQ(composition.GetValue(x), x);
    }
    const ProductOperation emptySlots(3, 1);
    EXPECT_EQ(emptySlots.GetCount(), 3);
    EXPECT_EQ(emptySlots.GetValue(2.0f), 0.0f);
    const CFunctionsComposition emptyChain(3, 1);
    EXPECT_EQ(emptyChain.GetValue(2.0f), 2.0f);
}

TEST_F(MathAggregates, OperationsFoldTheOperandValuesFromTheLeftSkippingEmptySlots)
{
    struct SCase
    {
        const char* name;
        std::unique_ptr<TNFunctionsAggregate<IFunction>> operation;
        std::vector<float> factors; // 0 means an empty slot
        float x;
        float expected;
    };
    SCase cases[] = {
        {"product over (2x, empty, 3x)",
         std::make_unique<ProductOperation>(),
         {2, 0, 3},
         2.0f,
         2 * 2 * 3 * 2},
        {"product with an empty first slot", std::make_unique<ProductOperation>(), {0, 2, 3}, 2.0f, 0.0f},
        {"sum with an empty first slot", std::make_unique<SumOperation>(), {0, 2, 3}, 2.0f, 10.0f},
        {"difference (f0 - f1) - f2", std::make_unique<DifferenceOperation>(), {8, 2, 1}, 1.0f, 5.0f},
        {"division (f0 / f1) / f2", std::make_unique<DivisionOperation>(), {8, 2, 4}, 1.0f, 1.0f},
        {"difference from an empty first slot", std::make_unique<DifferenceOperation>(), {0, 2}, 1.0f, -2.0f},
        {"division by zero", std::make_unique<DivisionOperation>(), {1, 1}, 0.0f, kNaN},
    };
    for (SCase& c : cases)
    {
        c.operation->SetCount(static_cast<int>(c.factors.size()));
        std::vector<std::unique_ptr<CCountedFunction>> operands;
        for (size_t i = 0; i < c.factors.size(); ++i)
        {
            if (c.factors[i] == 0.0f)
                continue;
            operands.push_back(std::make_unique<CCountedFunction>(c.factors[i]));
            c.operation->SetOperand(static_cast<int>(i), operands.back().get());
        }
        EXPECT_TRUE(SameFloat(c.operation->GetValue(c.x), c.expected)) << c.name;
    }

    // Product over (2x, empty, the constant 3) is 6x.
    CCountedFunction twice(2.0f);
    const CConstantFunction three(3.0f);
    ProductOperation product;
    Fill(product, {&twice, nullptr, &three});
    for (float x : SampleArguments())
        EXPECT_EQ(product.GetValue(x), 6.0f * x);

    const CConstantFunction zero(0.0f);
    DivisionOperation division;
    Fill(division, {&three, &zero});
    EXPECT_EQ(division.GetValue(1.0f), kInf);
}

TEST_F(MathAggregates, ACompositionChainsFromSlotZeroOutwards)
{
    CCountedFunction twice(2.0f);
    const Square square;
    const Negate negate;
    CFunctionsComposition chain;
    Fill(chain, {&twice, nullptr, &square, &negate});
    // -((2x)²)
    EXPECT_EQ(chain.GetValue(3.0f), -36.0f);
    EXPECT_EQ(chain.GetValue(-1.0f), -4.0f);
}

TEST_F(MathAggregates, SetCountDeletesDroppedOperandsOnlyWhenOwning)
{
    {
        ProductOperation owning(4, 1);
        for (int i = 0; i < 4; ++i)
            owning.SetOperand(i, new CCountedFunction(2.0f));
        owning.SetCount(2);
        EXPECT_EQ(owning.GetCount(), 2);
        EXPECT_EQ(CCountedFunction::alive, 2);
        EXPECT_EQ(owning.GetValue(1.0f), 4.0f);

        // Growing adds empty slots, which the fold skips.
        owning.SetCount(4);
        EXPECT_EQ(owning.GetCount(), 4);
        EXPECT_EQ(CCountedFunction::alive, 2);
        EXPECT_EQ(owning.GetValue(1.0f), 4.0f);

        // Replacing an owned operand deletes it; an index outside the slots
        // is ignored.
        owning.SetOperand(0, new CCountedFunction(3.0f));
        EXPECT_EQ(CCountedFunction::alive, 2);
        EXPECT_EQ(owning.GetValue(1.0f), 6.0f);
        CCountedFunction outside(5.0f);
        owning.SetOperand(4, &outside);
        owning.SetOperand(-1, &outside);
        EXPECT_EQ(owning.GetValue(1.0f), 6.0f);

        owning.SetCount(-3);
        EXPECT_EQ(owning.GetCount(), 0);
        EXPECT_EQ(CCountedFunction::alive, 1);
    }

    std::vector<CCountedFunction> borrowed(4, CCountedFunction(2.0f));
    {
        CFunctionsComposition borrowing(4, 0);
        for (int i = 0; i < 4; ++i)
            borrowing.SetOperand(i, &borrowed[i]);
        borrowing.SetCount(2);
        borrowing.SetOperand(0, nullptr);
        EXPECT_EQ(borrowing.GetValue(1.0f), 2.0f);
    }
    EXPECT_EQ(CCountedFunction::alive, 4);
}

TEST_F(MathAggregates, AnEmptySlotSurvivesARoundTrip)
{
    SumOperation sum(3, 1);
    sum.SetOperand(0, new Square());
    sum.SetOperand(2, new CConstantFunction(3.0f));

    CMemDataObject body;
    ASSERT_TRUE(sum.Serialize(body));
    int count = -1;
    CNestedProbe probe(
        [&count](const IReadDataStream& functions)
        {
            EXPECT_TRUE(functions.ReadInt("itemCount", count));
            CNestedProbe item(
                [](const IReadDataStream& member)
                {
                    bool null = false;
                    EXPECT_TRUE(member.ReadBool("isNull", null));
                    EXPECT_TRUE(null);
                    return true;
                });
            EXPECT_TRUE(functions.ReadObject("item1", item));
            return true;
        });
    ASSERT_TRUE(body.ReadObject("functions", probe));
    EXPECT_EQ(count, 3);

    std::unique_ptr<IFunction> copy = RoundTrip<IFunction>(sum);
    ASSERT_NE(copy, nullptr);
    auto* aggregate = dynamic_cast<SumOperation*>(copy.get());
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(aggregate->GetCount(), 3);
    EXPECT_TRUE(SameSamples(Sample(*copy), Sample(sum)));
    EXPECT_EQ(copy->GetValue(2.0f), 7.0f);

    std::unique_ptr<IFunction> xmlCopy = XmlRoundTrip<IFunction>(sum);
    ASSERT_NE(xmlCopy, nullptr);
    auto* xmlAggregate = dynamic_cast<SumOperation*>(xmlCopy.get());
    ASSERT_NE(xmlAggregate, nullptr);
    EXPECT_EQ(xmlAggregate->GetCount(), 3);
    EXPECT_EQ(xmlCopy->GetValue(2.0f), 7.0f);

    // Slot 1 is still empty: filling it changes the value.
    aggregate->SetOperand(1, new CConstantFunction(1.0f));
    EXPECT_EQ(copy->GetValue(2.0f), 8.0f);
}

TEST_F(MathAggregates, CloneAggregateOfABorrowingAggregateOwnsItsClones)
{
    CCountedFunction twice(2.0f);
    CCountedFunction thrice(3.0f);
    ProductOperation borrowing(3, 0);
    borrowing.SetOperand(0, &twice);
    borrowing.SetOperand(2, &thrice);

    std::unique_ptr<TNFunctionsAggregate<IFunction>> clone(borrowing.CloneAggregate());
    ASSERT_NE(dynamic_cast<ProductOperation*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetCount(), 3);
    EXPECT_EQ(CCountedFunction::alive, 4);
    EXPECT_EQ(clone->GetValue(1.0f), 6.0f);
    clone.reset();
    EXPECT_EQ(CCountedFunction::alive, 2);
    EXPECT_EQ(borrowing.GetValue(1.0f), 6.0f);

    // An empty operation of the prototype's class.
    std::unique_ptr<TNFunctionsAggregate<IFunction>> empty(borrowing.CloneAggregate());
    empty->SetCount(0);
    EXPECT_EQ(CCountedFunction::alive, 2);
    EXPECT_EQ(empty->GetTypeId(), Runtime::CLSID_TFunctionsOperation_Product);
    empty->SetCount(1);
    empty->SetOperand(0, new CCountedFunction(4.0f));
    empty.reset();
    EXPECT_EQ(CCountedFunction::alive, 2);

    CFunctionsComposition chain(2, 0);
    chain.SetOperand(1, &twice);
    std::unique_ptr<IFunction> chainClone(chain.Clone());
    EXPECT_EQ(chainClone->GetTypeId(), Runtime::CLSID_CFunctionsComposition);
    EXPECT_EQ(chainClone->GetValue(5.0f), 10.0f);
}

TEST_F(MathAggregates, AFailedReadLeavesAnEmptyOwningAggregate)
{
    // Two good items, then one of a class that nobody registered.
    const Square square;
    const Negate negate;
    CMemDataObject broken;
    broken.WriteObject("functions",
                       CWriter(
                           [&](IWriteDataStream& functions)
                           {
                               functions.WriteInt("itemCount", 3);
                               functions.WriteObject("item0", Serialization::CTypeSerializer(&square));
                               functions.WriteObject("item1", Serialization::CTypeSerializer(&negate));
                               functions.WriteObject("item2", CWriter(
                                                                  [](IWriteDataStream& member)
                                                                  {
                                                                      member.WriteBool("isNull", false);
                                                                      member.WriteString("type", "{0}");
                                                                      return true;
                                                                  }));
                               return true;
                           }));
    const CMemDataObject missing;

    for (const CMemDataObject* stream : {static_cast<const CMemDataObject*>(&broken), &missing})
    {
        ProductOperation owning(2, 1);
        owning.SetOperand(0, new CCountedFunction(2.0f));
        owning.SetOperand(1, new CCountedFunction(3.0f));
        EXPECT_FALSE(owning.DeSerialize(*stream));
        EXPECT_EQ(CCountedFunction::alive, 0);
        EXPECT_EQ(owning.GetCount(), 0);
        EXPECT_EQ(owning.GetValue(2.0f), 0.0f);
        // It owns what it is given from now on.
        owning.SetCount(1);
        owning.SetOperand(0, new CCountedFunction(2.0f));
    }

    CCountedFunction borrowed(2.0f);
    CFunctionsComposition borrowing(1, 0);
    borrowing.SetOperand(0, &borrowed);
    EXPECT_FALSE(borrowing.DeSerialize(missing));
    EXPECT_EQ(CCountedFunction::alive, 1);
    EXPECT_EQ(borrowing.GetCount(), 0);
    EXPECT_EQ(borrowing.GetValue(3.0f), 3.0f);
    borrowing.SetCount(1);
    borrowing.SetOperand(0, new CCountedFunction(2.0f));
}

// A clone takes over what another aggregate of its class and shape
// computes, in place; any difference of class or shape is refused, so that
// its holder clones instead.
TEST_F(MathAggregates, AnOwningCloneTakesOverAnAggregateOfTheSameShapeInPlace)
{
    CConstantFunction two(2.0f);
    CConstantFunction three(3.0f);
    CConstantFunction seven(7.0f);
    SumOperation sum(2, 0);
    sum.SetOperand(0, &two);
    sum.SetOperand(1, &three);
    CFunctionsComposition chain(2, 0);
    chain.SetOperand(0, &sum);
    chain.SetOperand(1, &Square::Instance());

    std::unique_ptr<IFunction> copy(chain.Clone());
    three.SetValue(5.0f);
    ASSERT_TRUE(AssignFunction(*copy, chain));
    EXPECT_FLOAT_EQ(copy->GetValue(0.0f), 49.0f);

    struct SCase
    {
        const char* what;
        std::unique_ptr<IFunction> source;
    };
    std::vector<SCase> refused;
    {
        auto longer = std::make_unique<CFunctionsComposition>(3, 0);
        longer->SetOperand(0, &sum);
        longer->SetOperand(1, &Square::Instance());
        refused.push_back({"another slot count", std::move(longer)});
        auto otherOperand = std::make_unique<CFunctionsComposition>(2, 0);
        otherOperand->SetOperand(0, &sum);
        otherOperand->SetOperand(1, &Negate::Instance());
        refused.push_back({"another operand class", std::move(otherOperand)});
        auto emptySlot = std::make_unique<CFunctionsComposition>(2, 0);
        emptySlot->SetOperand(0, &sum);
        refused.push_back({"an empty slot", std::move(emptySlot)});
        auto product = std::make_unique<ProductOperation>(2, 0);
        product->SetOperand(0, &two);
        product->SetOperand(1, &seven);
        refused.push_back({"another class", std::move(product)});
    }
    for (SCase& item : refused)
    {
        SCOPED_TRACE(item.what);
        std::unique_ptr<IFunction> fresh(chain.Clone());
        EXPECT_FALSE(AssignFunction(*fresh, *item.source));
    }

    // A borrowing aggregate never changes the operands it borrows.
    EXPECT_FALSE(AssignFunction(sum, *std::unique_ptr<IFunction>(sum.Clone())));
    EXPECT_FLOAT_EQ(three.GetValue(0.0f), 5.0f);
}
