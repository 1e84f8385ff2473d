// The counted, process-wide initialisation of the XML library.

#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"
#include "Zarvo/SkinEngine/Parser/XercesSupport.h"

#include <gtest/gtest.h>

namespace
{

using Zarvo::SkinEngine::CCountedInitialization;

int g_initializations = 0;
int g_terminations = 0;
bool g_initializationWorks = true;

bool FakeInitialize()
{
    ++g_initializations;
    return g_initializationWorks;
}

void FakeTerminate()
{
    ++g_terminations;
}

TEST(XMLLibrary, TheFirstHolderInitialisesAndTheLastOneTerminates)
{
    g_initializations = g_terminations = 0;
    g_initializationWorks = true;
    CCountedInitialization library(&FakeInitialize, &FakeTerminate);
    EXPECT_TRUE(library.Acquire());
    EXPECT_TRUE(library.Acquire());
    EXPECT_EQ(g_initializations, 1);
    library.Release();
    EXPECT_EQ(g_terminations, 0);
    library.Release();
    EXPECT_EQ(g_terminations, 1);
    library.Release();
    EXPECT_EQ(g_terminations, 1);
    EXPECT_TRUE(library.Acquire());
    EXPECT_EQ(g_initializations, 2);
    library.Release();
}

TEST(XMLLibrary, AFailedInitialisationHoldsNothingAndIsNeverTerminated)
{
    g_initializations = g_terminations = 0;
    g_initializationWorks = false;
    CCountedInitialization library(&FakeInitialize, &FakeTerminate);
    EXPECT_FALSE(library.Acquire());
    EXPECT_EQ(library.GetCount(), 0);
    library.Release();
    EXPECT_EQ(g_terminations, 0);
    g_initializationWorks = true;
    EXPECT_TRUE(library.Acquire());
    EXPECT_EQ(g_initializations, 2);
    library.Release();
    EXPECT_EQ(g_terminations, 1);
}

TEST(XMLLibrary, EachParserHoldsTheLibraryFromConstructionToDestruction)
{
    CCountedInitialization& library = Zarvo::SkinEngine::GetXMLLibraryInitialization();
    const int before = library.GetCount();
    Zarvo::CoreUtilities::CMemMessageLog log;
    {
        Zarvo::SkinEngine::CSkinParser first(&log);
        Zarvo::SkinEngine::CSkinParser second(&log);
        EXPECT_EQ(library.GetCount(), before + 2);
    }
    EXPECT_EQ(library.GetCount(), before);
}

} // namespace
