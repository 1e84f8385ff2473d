// The editor's record asked from another thread (a host's chunk requests):
// bounded while the editor's thread is busy, at once while it pumps.
#include "EditorTestSupport.h"

#include "Zarvo/Serialization/MemDataObject.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace EditorTest;

namespace
{

const char kGainSkin[] = R"(<PARAM id="gain" min="0" max="10" default="1" persistent="true"/>)";

std::string GetChunk(TestHost::Effect& effect)
{
    void* data = nullptr;
    const intptr_t size = effect.Dispatch(effGetChunk, 1, 0, &data);
    return size > 0 ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

intptr_t SetChunk(TestHost::Effect& effect, const std::string& chunk)
{
    return effect.Dispatch(effSetChunk, 1, static_cast<intptr_t>(chunk.size()), const_cast<char*>(chunk.data()));
}

// The value of "gain" in a chunk's "GUI" record (-1 when absent).
float GainIn(const std::string& chunk)
{
    const size_t at = chunk.find("gain");
    if (at == std::string::npos)
        return -1.0f;
    const size_t value = chunk.find("<value>", at);
    return value == std::string::npos ? -1.0f : std::stof(chunk.substr(value + 7));
}

TEST_F(EditorFixture, ChunkRequestsFromAnotherThreadAreBoundedWhileTheEditorsThreadIsBusy)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    gain->SetValue(4.0f);
    // The last saved record: taken now, on the editor's thread.
    const std::string saved = GetChunk(*effect);
    EXPECT_FLOAT_EQ(GainIn(saved), 4.0f);
    gain->SetValue(8.0f);

    // The editor's thread is busy (it does not pump) while another thread
    // asks for a chunk and sets one: both return within the bound.
    std::string got;
    intptr_t set = 0;
    std::thread other([&] {
        got = GetChunk(*effect);
        set = SetChunk(*effect, saved);
    });
    other.join();
    EXPECT_EQ(set, 1);
    EXPECT_FLOAT_EQ(GainIn(got), 4.0f) << "the last saved record";
    EXPECT_EQ(gain->GetValue(), 8.0f) << "nothing applied before the editor's thread pumps";

    for (int i = 0; i < 5; ++i)
        Pump();
    ASSERT_EQ(FindParam("gain"), gain);
    EXPECT_EQ(gain->GetValue(), 4.0f) << "the set record applied at the pump";
}

TEST_F(EditorFixture, ChunkRequestsFromAnotherThreadCompleteAtOnceWhileTheEditorsThreadPumps)
{
    WriteFile(defaultSkin, SkinText(kGainSkin, kDefaultSkinAttributes));
    ASSERT_EQ(Open(*effect), 1);
    ModelTypes::Param* gain = FindParam("gain");
    ASSERT_NE(gain, nullptr);
    gain->SetValue(6.0f);

    std::atomic<bool> done{false};
    std::string got;
    std::string changed;
    std::thread other([&] {
        got = GetChunk(*effect);
        changed = got;
        const size_t at = changed.find("<value>", changed.find("gain"));
        if (at != std::string::npos)
            changed.replace(at + 7, 1, "2");
        SetChunk(*effect, changed);
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    while (!done)
    {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    other.join();
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CAudioPluginSkinGUI::kStateRequestTimeoutMs))
        << "no request waited for its bound";
    EXPECT_FLOAT_EQ(GainIn(got), 6.0f) << "the snapshot of the live skin";
    EXPECT_EQ(gain->GetValue(), 2.0f);
}

TEST_F(EditorFixture, WithoutAViewTheRecordIsReadAndWrittenOnTheCallingThread)
{
    std::string got;
    std::thread other([&] { got = GetChunk(*effect); });
    other.join();
    EXPECT_NE(got.find("<useDefault>"), std::string::npos);
}

} // namespace
