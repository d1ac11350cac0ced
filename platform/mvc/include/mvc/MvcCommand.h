// A change to a model, or a notification about one, as an object: it applies
// itself (Execute), takes itself back (Unexecute) and names its kind with a
// constant type number that views and observers switch on.
#pragma once

#include "win32/types.h"

#include "platform_mvc_export.h"

class PLATFORM_MVC_EXPORT MvcCommand {
public:
    MvcCommand() = default;
    MvcCommand(const MvcCommand&) = delete;
    MvcCommand& operator=(const MvcCommand&) = delete;
    virtual ~MvcCommand();

    virtual UINT GetTypeID() const = 0;
    // Whether the command may be undone and redone; only commands that answer
    // exactly 1 are kept in the history.
    virtual int IsUndoable() const { return 0; }
    // Nonzero when the change was applied. The defaults change nothing.
    virtual int Execute() { return 0; }
    virtual int Unexecute() { return 0; }
};

// What hears of every command a model runs or broadcasts.
class PLATFORM_MVC_EXPORT IMvcObserver {
public:
    virtual ~IMvcObserver() = default;
    // sender is the object that raised the message, or null.
    virtual void OnUpdate(void* sender, MvcCommand* message) = 0;
};
