/*
 * Copies a dialog's list texts for an edit and turns a memory failure, real or signalled by the
 * view's hook, into one message and a false return with the texts emptied.
 */
#include "point_dialog_steps.hpp"

#include <new>

#include "gui_message.hpp"
#include "main_frame.hpp"
#include "quarlo_view.hpp"

bool ListTextsCopy(EditDialog& dialog, int error, std::vector<std::string>& texts)
{
    try {
        if (dialog.View()->AllocFails())
            throw std::bad_alloc();
        texts = dialog.ListTexts();
        return true;
    } catch (const std::bad_alloc&) {
        texts.clear();
        if (error == kErrOwnText)
            gui_message_box(&dialog, kSurfaceLinkRepairMallocText, "エラー", GuiIcon::stop);
        else
            dialog.Frame()->FrameErrorShow(error);
        return false;
    }
}
