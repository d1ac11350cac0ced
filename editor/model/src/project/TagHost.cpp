/*
 * Hands out the installed tag host, or the built-in one while none is set.
 */
#include "modelservices/TagServices.h"

namespace model {
namespace {
TagHost builtInHost;
TagHost* installedHost = nullptr;
}  // namespace

TagHost& CurrentTagHost() { return installedHost ? *installedHost : builtInHost; }
void SetCurrentTagHost(TagHost* host) { installedHost = host; }

}  // namespace model
