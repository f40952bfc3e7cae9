/*
 * Helpers for file prompts: a dialog wrapper that reopens at the last chosen file, conversion of
 * pipe-separated filters to Qt's syntax, and read and write error texts.
 */
#include "interfaces/prompts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace vorn {

// A previous choice replaces spec's start folder, and gives its file name only when no name is
// proposed. An empty result (a cancelled dialog) keeps the old choice.
QString KeptFileDialog::show(Prompts& prompts, FileDialogSpec spec, bool save) {
    if (!lastChosen_.isEmpty()) {
        const QFileInfo last(lastChosen_);
        spec.startDir = last.absolutePath();
        if (spec.proposedName.isEmpty()) spec.proposedName = last.fileName();
    }
    QString chosen = save ? prompts.saveFile(spec) : prompts.openFile(spec);
    if (!chosen.isEmpty()) lastChosen_ = chosen;
    return chosen;
}

// For example, "Bitmaps (*.bmp)|*.bmp;*.dib|All|*.*" gives "Bitmaps (*.bmp *.dib);;All (*)". A
// trailing description that has no pattern part is dropped.
QString pipeFilterToQt(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    static const QRegularExpression paren(QStringLiteral("\\s*\\([^()]*\\)?\\s*$"));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList pats = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : pats) {
            p = p.trimmed();
            if (p == u"*.*") p = QStringLiteral("*");
        }
        QString desc = parts[i].trimmed();
        desc.remove(paren);  // Qt reads the patterns from the parentheses
        out << QStringLiteral("%1 (%2)").arg(desc, pats.join(u' '));
    }
    return out.join(QStringLiteral(";;"));
}

// Strips one leading '*' and then one '.', so "*.bmp" gives "bmp".
QString suffixOf(const QString& defaultExt) {
    QString s = defaultExt;
    if (s.startsWith(u'*')) s.remove(0, 1);
    if (s.startsWith(u'.')) s.remove(0, 1);
    return s;
}

QString readErrorText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot read file \"%1\": %2").arg(path, reason);
}

QString writeErrorText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write file \"%1\": %2").arg(path, reason);
}

}  // namespace vorn
