#include "app/SLdocManager.h"

#include "framework/gui/DocTemplate.h"
#include "framework/gui/Document.h"
#include "framework/gui/MessageBox.h"
#include "obslog/LogDocument.h"

namespace {
// The document as a log rebuilt after a crash; null for any other document.
LogDocument* RebuiltLog(fw::Document& doc)
{
    auto* log = dynamic_cast<LogDocument*>(&doc);
    return log && log->IsRecovering() ? log : nullptr;
}

// The save question for a document; a log rebuilt after a crash says where Yes saves it and
// what No throws away.
std::string SaveQuestion(fw::Document& doc)
{
    const LogDocument* log = RebuiltLog(doc);
    if (!log) return fw::DocumentMessageText(fw::IDS_DOCCHANGED);
    const std::string from = log->RecoveredLogPath().empty() ? std::string("the observing log") : log->RecoveredLogPath();
    const std::int32_t n = log->RecoveredRecords();
    const std::string thrownAway = "\n\nNo throws away the " + std::to_string(n) + (n == 1 ? " record" : " records") +
                                   " the recovery brought back and every change made to it since.";
    if (log->IsNewLogRecovered())
        return doc.GetTitle() + " is a new observing log, recovered after the planner stopped before it was ever saved.\n\n" +
               "Save it now? Yes asks for a name to save it under." + thrownAway;
    return doc.GetTitle() + " is " + from + " as rebuilt after the planner stopped without saving it.\n\n" +
           "Save it now? Yes asks for the name to save it under (" + from + " puts it in the log's place)." + thrownAway;
}
} // namespace

fw::Document* SLdocManager::CreateAnyDoc(const std::string& path, std::uint32_t flags)
{
    return fw::DocManager::CreateAnyDoc(path, flags);
}

bool SLdocManager::CreatingDoc(fw::DocTemplate* tpl)
{
    if (!fw::DocManager::CreatingDoc(tpl)) return false;
    fw::Document* open = nullptr;
    for (fw::Document* doc : GetDocuments())
        if (doc->GetTemplate() && doc->GetTemplate()->GetDescription() == tpl->GetDescription()) {
            open = doc;
            break;
        }
    if (!open) {
        fw::PumpWaitingMessages();
        return true;
    }
    if (!open->CanClose()) return false;
    if (!open->Close()) {
        open->PostError(fw::IDS_UNABLECLOSE);
        return false;
    }
    DeleteDoc(open);
    fw::PumpWaitingMessages();
    return true;
}

std::string SLdocManager::ProposedSavePath(fw::Document& doc)
{
    if (const LogDocument* log = RebuiltLog(doc); log && !log->RecoveredLogPath().empty())
        return log->RecoveredLogPath();
    return fw::DocManager::ProposedSavePath(doc);
}

bool SLdocManager::FlushDoc(fw::Document& doc)
{
    while (doc.IsDirty()) {
        int answer = doc.IsEmbedded()
                         ? fw::IDYES
                         : fw::MessageBox(GetOwnerWindow(), SaveQuestion(doc),
                                      doc.GetTitle().empty() && doc.GetTemplate()
                                          ? doc.GetTemplate()->GetDescription()
                                          : doc.GetTitle(),
                                      fw::MB_YESNOCANCEL | fw::MB_ICONQUESTION);
        if (answer == fw::IDCANCEL) return false;
        if (answer == fw::IDNO) return doc.Revert(true);
        // Yes: a document never saved first gets a place, and so does a rebuilt log (saved as
        // "RECOVERY.LOG", nobody would find it again: the next start opens the log it was
        // rebuilt from); cancelling that, or a save that fails (said, and the document left
        // where it was), asks again.
        if (!doc.IsEmbedded() && (doc.GetDocPath().empty() || RebuiltLog(doc))) {
            std::string path;
            if (fw::DocTemplate* tpl = SelectSave(doc, path); tpl && SaveDocAs(doc, tpl, path)) return true;
            continue;
        }
        if (doc.Commit(false)) return true;
        doc.PostError(fw::IDS_UNABLESAVE);
    }
    return true;
}

void SLdocManager::CmFileClose()
{
    fw::Document* doc = GetCurrentDoc();
    if (!doc || !doc->CanClose()) return;
    if (doc->Close()) DeleteDoc(doc);
    else doc->PostError(fw::IDS_UNABLECLOSE);
}
