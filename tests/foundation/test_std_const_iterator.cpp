// The iterator over a standard container of pointers.

#include "Zarvo/Containers/StdConstIterator.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

using namespace Zarvo::Containers;

TEST(StdConstIterator, WalksAListOfPointersAsReferences)
{
    std::string a = "a";
    std::string b = "b";
    const std::list<std::string*> items = {&a, &b};
    TStdConstIterator<std::string, std::list<std::string*>, TPointerToRefConverter<std::string>> it(items);

    // It starts at the end.
    EXPECT_TRUE(it.IsEnd());
    std::string walked;
    for (it.First(); !it.IsEnd(); it.Next())
        walked += it.Get();
    EXPECT_EQ(walked, "ab");
    it.Next();
    EXPECT_TRUE(it.IsEnd());

    it.First();
    EXPECT_EQ(&it.Get(), &a);
    it.SetEnd();
    EXPECT_TRUE(it.IsEnd());

    const std::list<std::string*> empty;
    TStdConstIterator<std::string, std::list<std::string*>, TPointerToRefConverter<std::string>> none(empty);
    none.First();
    EXPECT_TRUE(none.IsEnd());
}
