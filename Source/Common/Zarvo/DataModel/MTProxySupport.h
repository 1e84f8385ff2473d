#pragma once

#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/System/ThreadInvoker.h"

#include <atomic>
#include <memory>

namespace Zarvo
{
namespace DataModel
{

// Whether a thread-crossing proxy still exists, as the commands that it has
// posted to its target thread see it. The proxy ends it in its destructor, on
// the target thread, which is also where the posted commands run; a command
// that was still queued then finds it ended and leaves the proxy alone.
class CProxyLifetime
{
public:
    bool IsAlive() const { return m_bAlive.load(); }
    void End() { m_bAlive.store(false); }

private:
    std::atomic<bool> m_bAlive{true};
};

// Queues `command` on `invoker` inside a small relay that the invoker owns
// (and deletes after running it, or unrun when it shuts down). The relay runs
// the command only while `lifetime` is alive, and keeps the lifetime itself
// alive until it is deleted. Answers what InvokeAsync answered.
bool PostWhileAlive(System::IThreadInvoker& invoker, const std::shared_ptr<CProxyLifetime>& lifetime,
                    Core::ICommand& command);

// Brings a published gesture state up to the noted one and raises the
// matching event; repeats while the noted state moved again meanwhile (it is
// written on another thread), so that the published state ends equal to the
// last noted one. Stops when a listener ended the lifetime.
void PublishNotedCapture(std::atomic<bool>& published, const std::atomic<bool>& noted,
                         Core::CEventProvider& startedEvent, Core::CEventProvider& endedEvent,
                         const std::shared_ptr<CProxyLifetime>& lifetime);

} // namespace DataModel
} // namespace Zarvo
