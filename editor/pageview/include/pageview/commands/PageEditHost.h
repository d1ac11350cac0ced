// What the page editing commands ask of the project document beyond the
// reports of PavCommandHost: its pages by number, every page for project-wide
// edits, its layer list and the data services the page lists call.
#pragma once

#include <vector>

#include "kernel/objects/LayerData.h"
#include "pageview/commands/PavCmd.h"
#include "win32/types.h"
#include "win32ui/gdi.h"

class CPageData;
class CMacroKeyDataVector;
namespace model {
class PavimoDocServices;
}

class PageEditHost : public virtual PavCommandHost {
public:
    // The page with the number: a project page below 32812, a special page
    // from there on; null when there is none.
    virtual CPageData* FindEntry(int pageNumber) = 0;
    // Every project page, then every special page.
    virtual std::vector<CPageData*> GetAllPages() = 0;
    virtual CLayerList& GetLayerList() = 0;
    // The services page lists hand to the chunks that join or leave them.
    virtual model::PavimoDocServices* GetServices() = 0;
    // Drops every reference to the object from the key-macro lists of the
    // project (global keys, every page, the System special page); true when
    // any was dropped, which makes the object's removal final.
    virtual bool RemoveObjectKeyReferences(DWORD objectNumber) { return false; }
    // The key-macro list of a page (number) or special page (command id),
    // which holds the macros its generic command buttons start; null when
    // the page has none.
    virtual CMacroKeyDataVector* GetPageKeyMacros(int pageNumber) { return nullptr; }
    // Runs the command through the transaction model: nonzero when it ran.
    // A command that did not run stays with the caller.
    virtual int RunCommand(CPavCmd* command) = 0;
    // The page the editor shows.
    virtual int GetCurrentPageNumber() = 0;
    // Windows that follow the project while they are open hear of every
    // command the document runs or broadcasts.
    virtual void AddModelObserver(IMvcObserver* observer) = 0;
    virtual void RemoveModelObserver(IMvcObserver* observer) = 0;
    // The project's controller uses the old driver that takes no touch,
    // picture or drawing objects.
    virtual bool UsesOldControllerDriver() { return false; }
    // The editor offers SVG pictures (its SVG key is present).
    virtual bool OffersSvgPictures() { return false; }
    // Lets the user define the project's trend buffers (their dialog on a
    // new empty list; OK sets them up through an undoable command).
    virtual void DefineTrendBuffers() {}
    // Every touch object of every page and special page takes the font;
    // the font becomes the project's touch-object font.
    virtual void ApplyTouchObjectFont(const LOGFONT& font) {}
    // The panel font's file changed: the font is installed again from it,
    // and the project image gets the panel font bitmap (panels that show
    // graphic files) or the downloadable character set built anew.
    virtual void RebuildPanelFont(bool fontBitmap) {}
};
