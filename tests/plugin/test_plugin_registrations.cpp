// The plug-in core's registrations in the object registry.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IdentifierTable.h"
#include "Zarvo/Audio/Plugin/MIDICCSetting.h"
#include "Zarvo/Audio/Plugin/PluginRegistrations.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Runtime/ObjectsFactory.h"
#include "Zarvo/Serialization/DataBuffer.h"

using namespace Zarvo;
using namespace ZarvoTest;

namespace
{

// Deletes an object of a function class that the registry made, through
// the function interface `I` of the class.
//
// An object made as the class itself points to the whole object, whose
// class this test does not name. Its interface part lies at the same
// offset in every whole object of that class, so the offset is taken from
// an object made through the interface.
template <class I> void DeleteFunctionObject(const SIdentifierRow& row, bool madeAsClass, void* object)
{
    if (!madeAsClass)
    {
        delete static_cast<I*>(object);
        return;
    }
    std::unique_ptr<I> sample(
        static_cast<I*>(Runtime::CObjectsFactory::Instance().Create(row.text, row.alsoAs)));
    ASSERT_NE(sample, nullptr) << row.name;
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(sample.get()) -
                                  static_cast<const char*>(dynamic_cast<const void*>(sample.get()));
    delete reinterpret_cast<I*>(static_cast<char*>(object) + offset);
}

void DestroyCreated(const SIdentifierRow& row, const char* interfaceId, void* object)
{
    const std::string name = row.name;
    if (name == "Zarvo::Audio::Plugin::CMIDICCSetting")
    {
        delete static_cast<Audio::Plugin::CMIDICCSetting*>(object);
        return;
    }
    if (name == "Zarvo::Serialization::CDataBuffer")
    {
        delete static_cast<Serialization::CDataBuffer*>(object);
        return;
    }
    const bool madeAsClass = std::string(interfaceId) == row.text;
    const std::string as = row.alsoAs != nullptr ? row.alsoAs : "";
    if (as == Runtime::IID_IFunction)
        DeleteFunctionObject<Math::IFunction>(row, madeAsClass, object);
    else if (as == Runtime::IID_IBinaryFunction)
        DeleteFunctionObject<Math::IBinaryFunction>(row, madeAsClass, object);
    else if (as == Runtime::IID_IConstant)
        DeleteFunctionObject<Math::IConstant>(row, madeAsClass, object);
    else
        ADD_FAILURE() << "no way to delete " << name << " made as " << interfaceId;
}

} // namespace

TEST(PluginRegistrations, RegisterTheMappingAsItselfAfterTheLowerLibrariesOnceWhoeverCalls)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { Audio::Plugin::RegisterPluginClasses(); });
    for (std::thread& thread : threads)
        thread.join();
    Audio::Plugin::RegisterPluginClasses();

    ExpectRegistrations({ERegistrar::kFoundation, ERegistrar::kMath, ERegistrar::kDsp, ERegistrar::kPluginCore},
                        &DestroyCreated);

    std::unique_ptr<Audio::Plugin::CMIDICCSetting> setting(static_cast<Audio::Plugin::CMIDICCSetting*>(
        Runtime::CObjectsFactory::Instance().Create(Runtime::CLSID_CMIDICCSetting)));
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->GetChannel(), 0);
    EXPECT_EQ(setting->GetCurve(), Audio::Plugin::kParamValueCurveLinear);
    EXPECT_STREQ(setting->GetTypeId(), Runtime::CLSID_CMIDICCSetting);
}
