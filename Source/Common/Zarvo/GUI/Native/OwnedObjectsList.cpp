#include "Zarvo/GUI/Native/OwnedObjectsList.h"

#include <algorithm>

namespace Zarvo
{
namespace CoreUtilities
{

void COwnedObjectsList::Add(GUI::IObjectAdapter* object)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_objects.push_back(object);
}

void COwnedObjectsList::Remove(GUI::IObjectAdapter* object)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_objects.remove(object);
}

void COwnedObjectsList::DestroyAll()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    while (!m_objects.empty())
    {
        GUI::IObjectAdapter* object = m_objects.front();
        m_objects.pop_front();
        // Taken out first: the object may try to remove itself.
        m_objects.remove(object);
        object->Detach();
        delete object;
    }
}

bool COwnedObjectsList::Contains(const GUI::IObjectAdapter* object) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

size_t COwnedObjectsList::GetCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_objects.size();
}

} // namespace CoreUtilities
} // namespace Zarvo
