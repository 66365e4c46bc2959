/*
 * Supplies Portuguese texts for Qt's own dialogs through a translator layered over Qt's installed
 * Portuguese translation. translate() first looks in a short table of corrections, then asks the
 * installed file. Next it retries standard button texts under the context the installed file keeps
 * them in, and finally falls back to a table of texts the file lacks. Both tables are searched
 * linearly by exact context and English text. When carrega() loads nothing, the installed layer
 * answers nothing, and only the two tables give Portuguese.
 */
#include "main/TraducaoQt.h"

#include <QLibraryInfo>

#include <cstring>
#include <iterator>
#include <string_view>

namespace quorvel::arranque {

namespace {

// One entry per source text: Qt's translation context, the English text exactly as Qt passes it,
// and its Portuguese replacement as UTF-8 for QString::fromUtf8.
struct Texto {
    // Matched with strcmp, so it must equal the context Qt asks under, letter case included.
    const char* contexto;
    // Mnemonics (&), trailing blanks, %1 placeholders and newlines are all part of the match,
    // since every byte must be equal.
    const char* ingles;
    // Returned as it stands, so %1 and any & must be kept in it for Qt to fill in the argument and
    // mark the shortcut.
    const char* portugues;
};

// Texts of Qt's dialogs that the installed translation lacks: the file and folder dialogs, and the
// print preview with the page set-up and print dialogs it opens (their print-job tab included).
// Sorted by context. Paper names (context QPageSize) are left as Qt writes them.
constexpr Texto em_falta[] = {
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "File", "Ficheiro"},

    {"QCupsJobWidget", "Job", "Trabalho"},
    {"QCupsJobWidget", "Job Control", "Controlo do trabalho"},
    {"QCupsJobWidget", "Scheduled printing:", "Impressão agendada:"},
    {"QCupsJobWidget", "Print Immediately", "Imprimir imediatamente"},
    {"QCupsJobWidget", "Hold Indefinitely", "Reter indefinidamente"},
    {"QCupsJobWidget", "Day (06:00 to 17:59)", "Dia (06:00 às 17:59)"},
    {"QCupsJobWidget", "Night (18:00 to 05:59)", "Noite (18:00 às 05:59)"},
    {"QCupsJobWidget", "Second Shift (16:00 to 23:59)", "Segundo turno (16:00 às 23:59)"},
    {"QCupsJobWidget", "Third Shift (00:00 to 07:59)", "Terceiro turno (00:00 às 07:59)"},
    {"QCupsJobWidget", "Weekend (Saturday to Sunday)", "Fim-de-semana (sábado a domingo)"},
    {"QCupsJobWidget", "Specific Time", "Hora marcada"},
    {"QCupsJobWidget", "Billing information:", "Informação de facturação:"},
    {"QCupsJobWidget", "Job priority:", "Prioridade do trabalho:"},
    {"QCupsJobWidget", "Banner Pages", "Páginas de rosto"},
    {"QCupsJobWidget", "Start:", "Início:"},
    {"QCupsJobWidget", "End:", "Fim:"},
    {"QCupsJobWidget", "None", "Nenhuma"},
    {"QCupsJobWidget", "Standard", "Normal"},
    {"QCupsJobWidget", "Unclassified", "Não classificado"},
    {"QCupsJobWidget", "Confidential", "Confidencial"},
    {"QCupsJobWidget", "Classified", "Classificado"},
    {"QCupsJobWidget", "Secret", "Secreto"},
    {"QCupsJobWidget", "Top Secret", "Muito secreto"},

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
    // What a screen reader says of the file dialog's buttons and lists.
    {"QFileDialog", "Go back", "Recuar"},
    {"QFileDialog", "Go forward", "Avançar"},
    {"QFileDialog", "Go to the parent directory", "Ir para a pasta mãe"},
    {"QFileDialog", "Create a New Folder", "Criar uma nova pasta"},
    {"QFileDialog", "Change to list view mode", "Mudar para a vista abreviada"},
    {"QFileDialog", "Change to detail view mode", "Mudar para a vista detalhada"},
    {"QFileDialog", "List of places and bookmarks", "Lista de locais e marcadores"},
    {"QFileDialog", "Files", "Ficheiros"},

    {"QFileSystemModel", "Computer", "Computador"},
    {"QFileSystemModel", "My Computer", "O Meu Computador"},

    {"QPageSetupWidget", "Paper", "Papel"},
    {"QPageSetupWidget", "Custom", "Personalizado"},
    {"QPageSetupWidget", "Width:", "Largura:"},
    {"QPageSetupWidget", "Height:", "Altura:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Milímetros (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Polegadas (in)"},
    {"QPageSetupWidget", "Points (pt)", "Pontos (pt)"},
    {"QPageSetupWidget", "Pica (P̸)", "Paica (P̸)"},
    {"QPageSetupWidget", "Didot (DD)", "Didot (DD)"}, // a name, the same in Portuguese
    {"QPageSetupWidget", "Cicero (CC)", "Cícero (CC)"},
    {"QPageSetupWidget", "Orientation", "Orientação"},
    {"QPageSetupWidget", "Reverse landscape", "Paisagem invertida"},
    {"QPageSetupWidget", "Reverse portrait", "Retrato invertido"},
    {"QPageSetupWidget", "Margins", "Margens"},
    {"QPageSetupWidget", "top margin", "margem superior"},
    {"QPageSetupWidget", "left margin", "margem esquerda"},
    {"QPageSetupWidget", "right margin", "margem direita"},
    {"QPageSetupWidget", "bottom margin", "margem inferior"},
    {"QPageSetupWidget", "Page Layout", "Disposição das páginas"},
    {"QPageSetupWidget", "Pages per sheet:", "Páginas por folha:"},
    {"QPageSetupWidget", "Page order:", "Ordem das páginas:"},

    {"QPrintDialog", "&Print", "&Imprimir"},
    {"QPrintDialog", "&Options >>", "&Opções >>"},
    {"QPrintDialog", "&Options <<", "&Opções <<"},
    {"QPrintDialog", "Print to File (PDF)", "Imprimir para ficheiro (PDF)"},
    {"QPrintDialog", "Local file", "Ficheiro local"},
    {"QPrintDialog", "Write PDF file", "Gravar ficheiro PDF"},
    {"QPrintDialog", "All Pages", "Todas as páginas"},
    {"QPrintDialog", "Odd Pages", "Páginas ímpares"},
    {"QPrintDialog", "Even Pages", "Páginas pares"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Da esquerda para a direita, de cima para baixo"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Da esquerda para a direita, de baixo para cima"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Da direita para a esquerda, de baixo para cima"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Da direita para a esquerda, de cima para baixo"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "De baixo para cima, da esquerda para a direita"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "De baixo para cima, da direita para a esquerda"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "De cima para baixo, da esquerda para a direita"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "De cima para baixo, da direita para a esquerda"},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "%1 é uma pasta.\nEscolha outro nome de ficheiro."},
    {"QPrintDialog",
     "Options 'Pages Per Sheet' and 'Page Set' cannot be used together.\n"
     "Please turn one of those options off.",
     "As opções 'Páginas por folha' e 'Conjunto de páginas' não podem ser usadas em conjunto.\n"
     "Desligue uma delas."},
    {"QPrintDialog", "Invalid Pages Definition", "Indicação de páginas inválida"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define "
     "ranges and make sure ranges do not intersect with each other.",
     "%1 não está escrito correctamente. Separe páginas e intervalos com ',', indique os intervalos "
     "com '-' e verifique que não se sobrepõem."},
    {"QPrintDialog", "Duplex Settings Conflicts", "Conflitos na impressão frente e verso"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "Há conflitos nas opções de impressão frente e verso. Quer corrigi-los?"},

    {"QPrintPreviewDialog", "Print Preview", "Pré-visualização de impressão"},
    {"QPrintPreviewDialog", "Next page", "Página seguinte"},
    {"QPrintPreviewDialog", "Previous page", "Página anterior"},
    {"QPrintPreviewDialog", "First page", "Primeira página"},
    {"QPrintPreviewDialog", "Last page", "Última página"},
    {"QPrintPreviewDialog", "Fit width", "Ajustar à largura"},
    {"QPrintPreviewDialog", "Fit page", "Ajustar à página"},
    {"QPrintPreviewDialog", "Zoom in", "Ampliar"},
    {"QPrintPreviewDialog", "Zoom out", "Reduzir"},
    {"QPrintPreviewDialog", "Show single page", "Mostrar uma página"},
    {"QPrintPreviewDialog", "Show facing pages", "Mostrar páginas lado a lado"},
    {"QPrintPreviewDialog", "Show overview of all pages", "Mostrar todas as páginas"},
    {"QPrintPreviewDialog", "Print", "Imprimir"},
    {"QPrintPreviewDialog", "Page setup", "Configurar página"},
    {"QPrintPreviewDialog", "Page Setup", "Configurar página"}, // title of the page set-up dialog

    {"QPrintPropertiesDialog", "Printer Properties", "Propriedades da impressora"},
    {"QPrintPropertiesDialog", "Job Options", "Opções do trabalho"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "Conflitos na configuração da página"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "Há conflitos nas opções de configuração da página. Quer corrigi-los?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflitos nas opções avançadas"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "Há conflitos em algumas opções avançadas. Quer corrigi-los?"},

    {"QPrintPropertiesWidget", "Page", "Página"},
    {"QPrintPropertiesWidget", "Advanced", "Avançadas"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Há conflitos em algumas opções. Corrija-os."},

    {"QPrintSettingsOutput", "Copies:", "Cópias:"},
    {"QPrintSettingsOutput", "Reverse", "Ordem inversa"},
    {"QPrintSettingsOutput", "Pages", "Páginas"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
     "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indique páginas ou intervalos separados por vírgulas; um intervalo são dois números ligados por um "
     "hífen. Ex.: 3,5-7,9 imprime as páginas 3, 5, 6, 7 e 9."},
    {"QPrintSettingsOutput", "Current Page", "Página actual"},
    {"QPrintSettingsOutput", "Page Set:", "Conjunto de páginas:"},
    {"QPrintSettingsOutput", "Output Settings", "Definições de saída"},
    {"QPrintSettingsOutput", "Color Mode", "Cor"},
    {"QPrintSettingsOutput", "Color", "A cores"},
    {"QPrintSettingsOutput", "Grayscale", "Tons de cinzento"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Impressão frente e verso"},
    {"QPrintSettingsOutput", "Off", "Não"},
    {"QPrintSettingsOutput", "Long side binding", "Encadernação pelo lado maior"},
    {"QPrintSettingsOutput", "Short side binding", "Encadernação pelo lado menor"},

    {"QPrintWidget", "&Name:", "&Nome:"},
    {"QPrintWidget", "P&roperties", "P&ropriedades"},
    {"QPrintWidget", "Location:", "Localização:"},
    {"QPrintWidget", "Preview", "Pré-visualizar"},
    {"QPrintWidget", "Type:", "Tipo:"},
    {"QPrintWidget", "Output &file:", "&Ficheiro de saída:"},
};

// Texts the installed translation has wrong.
constexpr Texto corrigidos[] = {
    {"QFileDialog", "Files of type:", "Ficheiros do tipo:"},
};

// em_falta stays sorted by context, so that each dialog's texts read together.
constexpr bool por_contexto(const Texto* inicio, const Texto* fim) {
    // Compares each adjacent pair, so one context that sorts before the previous one fails the
    // table. Equal neighbouring contexts are allowed, and an empty or single-entry range counts as
    // sorted.
    for (const Texto* t = inicio; t + 1 < fim; ++t)
        if (std::string_view(t[1].contexto) < std::string_view(t->contexto))
            return false;
    return true;
}
// Evaluated at compile time, so adding an entry out of context order stops the build. Lookups do
// not rely on this order: procura scans every entry.
static_assert(por_contexto(std::begin(em_falta), std::end(em_falta)), "em_falta is sorted by context");

// A linear scan returning the first entry whose context and English text both match, or null; a
// later duplicate is never reached. Both arguments must be non-null, which translate checks before
// calling.
const Texto* procura(const Texto* inicio, const Texto* fim, const char* contexto, const char* texto) {
    for (const Texto* t = inicio; t != fim; ++t)
        if (std::strcmp(contexto, t->contexto) == 0 && std::strcmp(texto, t->ingles) == 0)
            return t;
    return nullptr;
}

} // namespace

// Tries the names in order and stops at the first that loads from Qt's translations folder. It
// returns false when neither loads, and m_pt then translates nothing.
bool TraducaoQt::carrega() {
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Later Qt versions split the translation; qtbase_pt_PT then holds the dialogs.
    for (const QString& nome : {QStringLiteral("qt_pt_PT"), QStringLiteral("qtbase_pt_PT")})
        if (m_pt.load(nome, pasta))
            return true;
    return false;
}

// Qt calls this for each translatable text once the translator is installed. An empty return lets
// Qt fall back to the English source text.
QString TraducaoQt::translate(const char* contexto, const char* texto, const char* desambiguacao,
                              int n) const {
    // Corrections win over the installed file, whose own texts for them are wrong. A null context
    // or text skips both tables, because strcmp needs both pointers.
    if (contexto && texto)
        if (const Texto* t = procura(std::begin(corrigidos), std::end(corrigidos), contexto, texto))
            return QString::fromUtf8(t->portugues);
    // desambiguacao and n pass through, so disambiguated and plural texts come from the installed
    // file as it has them.
    QString r = m_pt.translate(contexto, texto, desambiguacao, n);
    // A found text or a null argument ends the lookup here; an empty result means the installed
    // file has no entry under that context.
    if (!r.isEmpty() || !contexto || !texto)
        return r;
    // Qt 6 asks for the standard buttons (Cancelar, Fechar, Sim, ...) under QPlatformTheme; the
    // installed file has them under QDialogButtonBox, where Qt used to ask.
    if (std::strcmp(contexto, "QPlatformTheme") == 0) {
        // Only the context changes: a standard button Qt asks for under QPlatformTheme is looked
        // up with the same text, disambiguation and count under QDialogButtonBox.
        r = m_pt.translate("QDialogButtonBox", texto, desambiguacao, n);
        if (!r.isEmpty())
            return r;
    }
    // The last resort: only texts still empty after the installed file and the button retry reach
    // em_falta, so an entry here never overrides the installed translation.
    if (const Texto* t = procura(std::begin(em_falta), std::end(em_falta), contexto, texto))
        return QString::fromUtf8(t->portugues);
    // Empty tells Qt that no translation was found, and the English text is shown.
    return {};
}

} // namespace quorvel::arranque
