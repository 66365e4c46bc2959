#include "main/TraducaoQt.h"
#include "support/Fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>
#include <utility>

namespace quorvel::arranque {
namespace {

// The program's translation of Qt's dialogs, keeping every text Qt asked it for and got nothing
// back, so it stayed in English.
class TraducaoVigiada final : public QTranslator {
public:
    TraducaoVigiada() : m_carregada(m_traducao.carrega()) { QCoreApplication::installTranslator(this); }
    ~TraducaoVigiada() override { QCoreApplication::removeTranslator(this); }

    bool carregada() const { return m_carregada; }
    const QStringList& em_ingles() const { return m_em_ingles; }
    // Saving a picture asks for texts of its own (the image writer's), which no dialog shows.
    void pausa(bool sim) { m_pausa = sim; }

    QString translate(const char* contexto, const char* texto, const char* desambiguacao,
                      int n) const override {
        QString r = m_traducao.translate(contexto, texto, desambiguacao, n);
        // Qt's worker threads (the file name completer's) ask for file types no dialog here shows.
        if (r.isEmpty() && QThread::currentThread() == QCoreApplication::instance()->thread() && !m_pausa &&
            por_traduzir(contexto, texto)) {
            const QString par =
                QString::fromUtf8(contexto) + QStringLiteral(" | ") + QString::fromUtf8(texto);
            if (!m_em_ingles.contains(par))
                m_em_ingles << par;
        }
        return r;
    }
    bool isEmpty() const override { return false; }

private:
    static bool por_traduzir(const char* contexto, const char* texto) {
        if (!contexto || !texto)
            return false;
        // Paper names stay as Qt writes them (A4, Letter, Envelope DL).
        if (qstrcmp(contexto, "QPageSize") == 0)
            return false;
        // The title Qt Designer gives the forms the dialogs embed; it never shows.
        if (qstrcmp(texto, "Form") == 0)
            return false;
        // Key names are all asked for at once to read a shortcut, and shortcuts ("Alt+Left") are
        // keys, not words.
        static const QRegularExpression atalho(QStringLiteral("^(Ctrl|Alt|Shift|Meta)\\+"));
        if (qstrcmp(contexto, "QShortcut") == 0 || QString::fromUtf8(texto).contains(atalho))
            return false;
        // Numbers, symbols and units ("%1%", "...", "2 (2x1)", "mm", "pt") read the same.
        static const QRegularExpression palavra(QStringLiteral("\\p{L}{3}"));
        return QString::fromUtf8(texto).contains(palavra);
    }

    TraducaoQt m_traducao;
    const bool m_carregada;
    bool m_pausa = false;
    mutable QStringList m_em_ingles;
};

// Acts on Qt's modal dialogs from inside their own event loops, one step per dialog as it comes
// up, in the given order. A dialog no step expects is closed and kept in inesperadas.
class Guiao final {
public:
    using Accao = std::function<void(QWidget*)>;

    Guiao() {
        m_relogio.setInterval(5);
        QObject::connect(&m_relogio, &QTimer::timeout, [this] { avanca(); });
        m_relogio.start();
    }
    void depois(const char* classe, Accao accao) { m_passos.push_back({classe, std::move(accao)}); }
    bool acabado() const { return m_passos.empty(); }
    QStringList inesperadas;

private:
    void avanca() {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || !janela->isVisible())
            return;
        if (!m_passos.empty() && janela->inherits(m_passos.front().first)) {
            const Accao accao = std::move(m_passos.front().second);
            m_passos.pop_front();
            m_ultima = janela;
            accao(janela);
        } else if (janela != m_ultima) { // the last one acted on may still be closing
            inesperadas << QString::fromLatin1(janela->metaObject()->className()) + u' ' +
                               janela->windowTitle();
            m_ultima = janela;
            if (auto* d = qobject_cast<QDialog*>(janela))
                d->reject();
        }
    }

    std::deque<std::pair<const char*, Accao>> m_passos;
    QWidget* m_ultima = nullptr;
    QTimer m_relogio;
};

void rejeita(QWidget* w) {
    static_cast<QDialog*>(w)->reject();
}

// Clicks once the step is over, for buttons that open a dialog of their own. Without the button
// the dialog is closed, so that the test goes on.
void clica_depois(QWidget* janela, QAbstractButton* b) {
    if (!b) {
        ADD_FAILURE() << "no such button in " << janela->metaObject()->className();
        rejeita(janela);
        return;
    }
    QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
}

// Dates and numbers in Qt's dialogs as in Portugal, as the program sets them at start.
class LocalePortugues final {
public:
    LocalePortugues() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal)); }
    ~LocalePortugues() { QLocale::setDefault(m_anterior); }

private:
    const QLocale m_anterior;
};

QAction* accao_com_texto(QWidget* w, const char* contexto, const char* ingles) {
    const QString texto = QCoreApplication::translate(contexto, ingles);
    for (QAction* a : w->findChildren<QAction*>())
        if (a->text() == texto)
            return a;
    return nullptr;
}

// The print preview as the program opens it, the page set-up and print dialogs opened from its
// tool bar, and what the print dialog opens in turn (options, properties with the print-job tab,
// the file choice, its messages about the output file): no text Qt asks for stays English. Works
// with or without printers: the output goes to "Imprimir para ficheiro (PDF)".
TEST(QtPrintDialogs, EveryTextTheyAskForHasPortuguese) {
    const LocalePortugues locale;
    TraducaoVigiada traducao;
    ASSERT_TRUE(traducao.carregada()) << "qt6-translations-l10n is not installed";
    const auto captura = [&](QWidget* w, const char* nome) {
        traducao.pausa(true);
        testes::QuorvelTest::captura(w, QString::fromLatin1(nome));
        traducao.pausa(false);
    };

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString existente = pasta.filePath(QStringLiteral("existente.pdf"));
    testes::QuorvelTest::escreve(existente, "%PDF-1.4\n");

    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&impressora);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [](QPrinter* p) {
        QPainter pintor(p);
        pintor.drawText(QPointF(200, 200), QStringLiteral("Listagem de ordens"));
    });
    preview.show();
    QCoreApplication::processEvents();
    captura(&preview, "qt_preview");

    QStringList mensagens;
    const auto responde = [&](QWidget* w) {
        auto* caixa = static_cast<QMessageBox*>(w);
        mensagens << caixa->text();
        QAbstractButton* nao = caixa->button(QMessageBox::No);
        (nao ? nao : caixa->buttons().constFirst())->click();
    };
    const auto botao = [](QWidget* w, QDialogButtonBox::ButtonRole papel) -> QAbstractButton* {
        auto* caixa = w->findChild<QDialogButtonBox*>();
        for (QAbstractButton* b : caixa ? caixa->buttons() : QList<QAbstractButton*>())
            if (caixa->buttonRole(b) == papel)
                return b;
        return nullptr;
    };
    const auto imprime_para = [&](QWidget* w, const QString& ficheiro) {
        if (auto* nome = w->findChild<QLineEdit*>(QStringLiteral("filename")))
            nome->setText(ficheiro);
        else
            ADD_FAILURE() << "no output file name";
        clica_depois(w, botao(w, QDialogButtonBox::AcceptRole));
    };

    Guiao guiao;
    guiao.depois("QPageSetupDialog", [&](QWidget* w) {
        captura(w, "qt_configurar_pagina");
        rejeita(w);
    });
    QAction* configurar = accao_com_texto(&preview, "QPrintPreviewDialog", "Page setup");
    ASSERT_NE(configurar, nullptr);
    configurar->trigger();

    guiao.depois("QPrintDialog", [&](QWidget* w) {
        auto* impressoras = w->findChild<QComboBox*>(QStringLiteral("printers"));
        if (!impressoras) {
            ADD_FAILURE() << "no printer list";
            rejeita(w);
            return;
        }
        impressoras->setCurrentIndex(impressoras->count() - 1); // to a PDF file, after any printer
        if (QAbstractButton* opcoes = botao(w, QDialogButtonBox::ResetRole))
            opcoes->click();
        imprime_para(w, pasta.path());
    });
    guiao.depois("QMessageBox", responde);
    guiao.depois("QPrintDialog", [&](QWidget* w) {
        captura(w, "qt_imprimir"); // grown by now to show the options
        imprime_para(w, existente);
    });
    guiao.depois("QMessageBox", responde);
    guiao.depois("QPrintDialog", [&](QWidget* w) {
        clica_depois(w, w->findChild<QPushButton*>(QStringLiteral("properties")));
    });
    guiao.depois("QPrintPropertiesDialog", [&](QWidget* w) {
        captura(w, "qt_propriedades_impressora");
        if (auto* separadores = w->findChild<QTabWidget*>(QStringLiteral("tabs"))) {
            separadores->setCurrentIndex(1);
            captura(w, "qt_opcoes_trabalho");
        }
        rejeita(w);
    });
    guiao.depois("QPrintDialog", [&](QWidget* w) {
        clica_depois(w, w->findChild<QToolButton*>(QStringLiteral("fileBrowser")));
    });
    guiao.depois("QFileDialog", rejeita);
    guiao.depois("QPrintDialog", rejeita);
    QAction* imprimir = accao_com_texto(&preview, "QPrintPreviewDialog", "Print");
    ASSERT_NE(imprimir, nullptr);
    imprimir->trigger();

    EXPECT_TRUE(guiao.acabado());
    EXPECT_TRUE(guiao.inesperadas.isEmpty()) << guiao.inesperadas.join(u'\n').toStdString();
    EXPECT_EQ(mensagens.join(u'|').toStdString(),
              (pasta.path() + QStringLiteral(" é uma pasta.\nEscolha outro nome de ficheiro.|") + existente +
               QStringLiteral(" já existe.\nDeseja substituir?"))
                  .toStdString());
    EXPECT_TRUE(traducao.em_ingles().isEmpty()) << traducao.em_ingles().join(u'\n').toStdString();
}

} // namespace
} // namespace quorvel::arranque
