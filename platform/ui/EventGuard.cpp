/*
 * Hands an escaped exception to the application object; without one, it is dropped.
 */
#include "EventGuard.h"
#include "Application.h"

namespace ui {

namespace EventGuard {

void dispatch(std::exception_ptr error) noexcept
{
    if (Application::exists())
        Application::instance().handleException(error);
}

} // namespace EventGuard

} // namespace ui
