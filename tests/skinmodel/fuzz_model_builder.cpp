// The model builder on arbitrary MODEL files. The input is cut at a
// "--8<--" line into the model file and, optionally, a stored state (the
// text of an XML data object holding "state").
//
// The file is loaded as the plug-in loads its model files: the pre-parse
// then a reduced parse, or (odd input sizes) a reduced parse on a fresh
// builder, which pre-parses by itself. Parser and builder are gone before
// the model is used. The model then runs on a manual timer provider and a
// queue invoker, so nothing sleeps and no thread is started: its timers
// tick, every writable object gets a value, every writable collection a
// count one above and one below its own, its state goes through the XML
// data object and back, the stored state of the input is applied, and the
// model is disconnected and cleared.
//
// With ZARVO_FUZZ_VERBOSE set in the environment, the target prints the log
// and the saved state of each input (to see what a seed builds).

#include "FuzzSupport.h"
#include "ManualTimerProvider.h"
#include "QueueInvoker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Collection.h"
#include "Zarvo/DataModel/Objects/CaptureObjectTypes.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/MathRegistrations.h"
#include "Zarvo/Serialization/XmlDataObject.h"
#include "Zarvo/SkinEngine/Model/ModelObjectLookup.h"
#include "Zarvo/SkinEngine/Model/SkinModel.h"
#include "Zarvo/SkinEngine/Model/SkinModelFactory.h"
#include "Zarvo/SkinEngine/Parser/SkinParser.h"

using Zarvo::CoreUtilities::CMemMessageLog;
using Zarvo::DataModel::ICollection;
using Zarvo::DataModel::Objects::ICaptureCurve;
using Zarvo::DataModel::Objects::ICaptureParam;
using Zarvo::DataModel::Objects::ICaptureString;
using Zarvo::DataModel::Objects::ICaptureSurface;
using Zarvo::Serialization::CXmlDataObject;
using Zarvo::SkinEngine::CSkinModel;
using Zarvo::SkinEngine::CSkinModelFactory;
using Zarvo::SkinEngine::CSkinParser;
using Zarvo::SkinEngine::FindModelObject;
using Zarvo::SkinEngine::ISkinDynamicObjectsDictionary;

namespace
{

const int kMaxStoredCount = 64;

// The identifiers of the model, copied: writing a value or a count may add
// and withdraw objects while they are walked.
std::vector<std::string> GetIds(const ISkinDynamicObjectsDictionary& objects)
{
    std::vector<std::string> ids;
    std::unique_ptr<Zarvo::Containers::TIConstValueIterator<const char*>> it(objects.CreateIdsIterator());
    if (it == nullptr)
        return ids;
    for (it->First(); !it->IsEnd(); it->Next())
        ids.emplace_back(it->Get() != nullptr ? it->Get() : "");
    return ids;
}

void Run(ZarvoTest::CManualTimerProvider& timers, ZarvoTest::CQueueInvoker& invoker, int ticks)
{
    for (int i = 0; i < ticks; ++i)
    {
        timers.Tick();
        invoker.Pump();
    }
}

template <class T> T* Find(CSkinModel& model, const std::string& id)
{
    return FindModelObject<T>(model.GetAllObjects(), id.c_str(), false);
}

// "<id>.count", the name of a collection's count parameter.
bool IsCountName(const std::string& id)
{
    static const std::string suffix = ".count";
    return id.size() >= suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A value for every writable object: parameters get their maximum, then a
// value outside their range, then their minimum. A count parameter goes one
// up and back instead: its maximum may be thousands of items, each built by
// a parse of its own, which would leave the fuzzer a few inputs a minute.
void WriteValues(CSkinModel& model)
{
    const Zarvo::Math::CConstantFunction curveValue(0.5f);
    const Zarvo::Math::CConstantBinaryFunction surfaceValue(0.25f);
    for (const std::string& id : GetIds(model.GetAllObjects()))
    {
        ICaptureParam* param = Find<ICaptureParam>(model, id);
        if (param != nullptr && IsCountName(id))
        {
            const float count = param->GetValue();
            param->SetValue(count + 1.0f);
            if (ICaptureParam* again = Find<ICaptureParam>(model, id))
                again->SetValue(count);
        }
        else if (param != nullptr)
        {
            const float max = param->GetInfo().GetMax();
            const float min = param->GetInfo().GetMin();
            param->SetValue(max);
            if (ICaptureParam* again = Find<ICaptureParam>(model, id))
                again->SetValue(max + 1.0f);
            if (ICaptureParam* again = Find<ICaptureParam>(model, id))
                again->SetValue(min);
        }
        else if (ICaptureCurve* curve = Find<ICaptureCurve>(model, id))
            curve->SetValue(curveValue);
        else if (ICaptureSurface* surface = Find<ICaptureSurface>(model, id))
            surface->SetValue(surfaceValue);
        else if (ICaptureString* text = Find<ICaptureString>(model, id))
            text->SetValue("fuzz");
    }
}

// Every writable collection one item up and one down, then back.
void ChangeCounts(CSkinModel& model)
{
    for (const std::string& id : GetIds(model.GetAllObjects()))
    {
        ICollection* collection = Find<ICollection>(model, id);
        if (collection == nullptr)
            continue;
        const int count = collection->GetCount();
        for (int change : {count + 1, count > 0 ? count - 1 : 0, count})
        {
            // A count change may withdraw the collection itself.
            collection = Find<ICollection>(model, id);
            if (collection == nullptr)
                break;
            collection->SetCount(change);
        }
    }
}

// The model's state through the XML data object and back.
void RoundTripState(CSkinModel& model)
{
    CSkinModel::CState state;
    model.GetState(state);
    model.ApplyState(state);

    CXmlDataObject written("Root");
    if (!model.Serialize(written))
        return;
    char* buffer = nullptr;
    const bool saved = written.SaveToBuffer(buffer);
    std::unique_ptr<char[]> text(buffer);
    ZARVO_FUZZ_CHECK(saved && buffer != nullptr, "a written state saves to a buffer");
    const std::string copy(buffer);
    if (std::getenv("ZARVO_FUZZ_VERBOSE") != nullptr)
        std::fprintf(stderr, "%s\n", copy.c_str());
    CXmlDataObject read("Root");
    ZARVO_FUZZ_CHECK(read.LoadFromBuffer(copy.c_str(), static_cast<unsigned int>(copy.size())),
                     "a saved state loads back");
    ZARVO_FUZZ_CHECK(model.DeSerialize(read), "a saved state reads back into its model");
}

// The stored state of the input, read as CSkinModel::DeSerialize reads it,
// with its collection counts kept small (for the same reason as above; the
// model clamps them into the collection's range, at most a few thousands).
void ApplyStoredState(CSkinModel& model, const std::string& text)
{
    CXmlDataObject read("Root");
    if (!read.LoadFromBuffer(text.data(), static_cast<unsigned int>(text.size())))
        return;
    CSkinModel::CState state;
    if (!read.ReadObject("state", state))
        return;
    for (auto& count : state.collectionCountStates)
    {
        if (count.GetValue() > kMaxStoredCount)
            count = CSkinModel::CState::CollectionCountState(count.GetName().GetString(), kMaxStoredCount);
    }
    model.ApplyState(state);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Zarvo::Math::RegisterMathClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ZarvoFuzz::CScratchFolder::Empty();
    const std::vector<std::string> pieces = ZarvoFuzz::SplitInput(data, size, 2);
    const std::string path = ZarvoFuzz::CScratchFolder::Path() + "/fuzz.model";
    ZarvoFuzz::WriteBytes(path, pieces[0].data(), pieces[0].size());

    CMemMessageLog log;
    ZarvoTest::CManualTimerProvider timers;
    ZarvoTest::CQueueInvoker invoker;
    CSkinModel model(&timers, &invoker, &log);
    {
        CSkinParser parser(&log);
        parser.SetRootElementName("MODEL");
        CSkinModelFactory builder(&log, &parser, &model);
        if ((size & 1) != 0 || builder.PreParseModel(path.c_str()))
            builder.ParseModel(path.c_str(), true);
    }

    Run(timers, invoker, 3);
    WriteValues(model);
    Run(timers, invoker, 2);
    ChangeCounts(model);
    RoundTripState(model);
    if (pieces.size() > 1)
        ApplyStoredState(model, pieces[1]);
    WriteValues(model);
    Run(timers, invoker, 2);

    if (std::getenv("ZARVO_FUZZ_VERBOSE") != nullptr)
    {
        for (const auto& entry : log.GetEntries())
            std::fprintf(stderr, "%d %s\n", entry.code, entry.text.GetString());
    }

    model.DisconnectObjects();
    Run(timers, invoker, 1);
    model.Clear();
    ZARVO_FUZZ_CHECK(timers.IsEmpty(), "a cleared model leaves no timer running");
    invoker.Pump();
    return 0;
}
