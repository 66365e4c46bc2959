#include "main/TraducaoQt.h"

#include <QLibraryInfo>

#include <cstring>
#include <iterator>

namespace quorvel::arranque {

namespace {

struct Texto {
    const char* contexto;
    const char* ingles;
    const char* portugues;
};

// Texts of the file and folder dialogs that the installed translation lacks.
constexpr Texto em_falta[] = {
    {"QFileDialog", "Look in:", "Procurar em:"},
    {"QFileDialog", "&Choose", "&Escolher"},
    {"QFileDialog", "&New Folder", "&Nova Pasta"},
    {"QFileDialog", "Show ", "Mostrar "},
    {"QFileDialog", "Directory", "Pasta"},
    {"QFileDialog", "Folder", "Pasta"},
    {"QFileDialog", "File Folder", "Pasta de Ficheiros"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Tem a certeza de que quer apagar '%1'?"},
    {"QFileDialog", "Recent Places", "Locais Recentes"},
    {"QFileDialog", "Sidebar", "Barra Lateral"},
    {"QFileDialog", "Computer", "Computador"},
    {"QFileSystemModel", "Computer", "Computador"},
    {"QFileSystemModel", "My Computer", "O Meu Computador"},
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "File", "Ficheiro"},
};

// Texts the installed translation has wrong.
constexpr Texto corrigidos[] = {
    {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
};

const Texto* procura(const Texto* inicio, const Texto* fim, const char* contexto, const char* texto) {
    for (const Texto* t = inicio; t != fim; ++t)
        if (std::strcmp(contexto, t->contexto) == 0 && std::strcmp(texto, t->ingles) == 0)
            return t;
    return nullptr;
}

} // namespace

bool TraducaoQt::carrega() {
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Later Qt versions split the translation; qtbase_pt_PT then holds the dialogs.
    for (const QString& nome : {QStringLiteral("qt_pt_PT"), QStringLiteral("qtbase_pt_PT")})
        if (m_pt.load(nome, pasta))
            return true;
    return false;
}

QString TraducaoQt::translate(const char* contexto, const char* texto, const char* desambiguacao,
                              int n) const {
    if (contexto && texto)
        if (const Texto* t = procura(std::begin(corrigidos), std::end(corrigidos), contexto, texto))
            return QString::fromUtf8(t->portugues);
    QString r = m_pt.translate(contexto, texto, desambiguacao, n);
    if (!r.isEmpty() || !contexto || !texto)
        return r;
    // Qt 6 asks for the standard buttons (Cancelar, Fechar, Sim, ...) under QPlatformTheme; the
    // installed file has them under QDialogButtonBox, where Qt used to ask.
    if (std::strcmp(contexto, "QPlatformTheme") == 0) {
        r = m_pt.translate("QDialogButtonBox", texto, desambiguacao, n);
        if (!r.isEmpty())
            return r;
    }
    if (const Texto* t = procura(std::begin(em_falta), std::end(em_falta), contexto, texto))
        return QString::fromUtf8(t->portugues);
    return {};
}

} // namespace quorvel::arranque
