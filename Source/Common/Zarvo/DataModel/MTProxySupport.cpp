#include "Zarvo/DataModel/MTProxySupport.h"

namespace Zarvo
{
namespace DataModel
{

namespace
{

class CLifetimeRelay : public Core::ICommand
{
public:
    CLifetimeRelay(const std::shared_ptr<CProxyLifetime>& lifetime, Core::ICommand& command)
        : m_pLifetime(lifetime), m_command(command)
    {
    }

    void Execute() override
    {
        if (m_pLifetime->IsAlive())
            m_command.Execute();
    }

private:
    std::shared_ptr<CProxyLifetime> m_pLifetime;
    Core::ICommand& m_command;
};

} // namespace

bool PostWhileAlive(System::IThreadInvoker& invoker, const std::shared_ptr<CProxyLifetime>& lifetime,
                    Core::ICommand& command)
{
    return invoker.InvokeAsync(new CLifetimeRelay(lifetime, command), true);
}

void PublishNotedCapture(std::atomic<bool>& published, const std::atomic<bool>& noted,
                         Core::CEventProvider& startedEvent, Core::CEventProvider& endedEvent,
                         const std::shared_ptr<CProxyLifetime>& lifetime)
{
    // Keeps the lifetime object while a listener may destroy the proxy.
    const std::shared_ptr<CProxyLifetime> keep = lifetime;
    for (;;)
    {
        const bool capturing = noted.load();
        if (capturing == published.load())
            return;
        published.store(capturing);
        if (capturing)
            startedEvent.Notify();
        else
            endedEvent.Notify();
        if (!keep->IsAlive())
            return;
    }
}

} // namespace DataModel
} // namespace Zarvo
