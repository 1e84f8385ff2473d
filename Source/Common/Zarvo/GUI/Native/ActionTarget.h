#pragma once

namespace Zarvo
{
namespace Core
{
class ICommand;
}

namespace GUI
{

// Turns a control's action into a command: OnAction runs the command it
// holds. The target does not own the command; whoever creates the target
// owns the target and frees it with ReleaseActionTarget. Each plug-in
// library has its own (hidden symbols); nothing is registered process-wide.
class COSXActionTarget
{
public:
    explicit COSXActionTarget(Core::ICommand* command) : m_callbackMember(command) {}

    COSXActionTarget(const COSXActionTarget&) = delete;
    COSXActionTarget& operator=(const COSXActionTarget&) = delete;

    // Runs the command; nothing when it is null. The sender is not used.
    void OnAction(void* sender);

    Core::ICommand* GetCommand() const { return m_callbackMember; }

private:
    Core::ICommand* m_callbackMember;
};

namespace Native
{

// A new target holding the command (which may be null), owned by the caller.
COSXActionTarget* CreateActionTarget(Core::ICommand* command);
// Frees the target, leaving its command alone; nothing for null.
void ReleaseActionTarget(COSXActionTarget* target);

} // namespace Native
} // namespace GUI
} // namespace Zarvo
