/*
 * Builds the "Transferência/Criação Base de Dados" screen in code, lets the user choose an older
 * .mdb file and, after a confirmation, appends its rows to the main database through
 * TransferenciaBD. selecciona stores the chosen path in m_caminho and reveals "&Transferir";
 * transfere reads that path together with m_empresa, shows progress while the run works, and then
 * shows a result line and a per-table summary. sai puts the active company's designation in the
 * main window's caption and closes the screen.
 */
#include "db/ui/frm_transfBD.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "db/clsBaseDados.h"
#include "db/Gravacao.h"
#include "db/Motor.h"
#include "db/TransferenciaBD.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::db {

namespace {

const QString prefixo_escolha = QStringLiteral("A Base de Dados que seleccionou foi: ");
// For example, progress calls at 10 ms and 30 ms after the last repaint are skipped, while one at
// 55 ms repaints and restarts the clock.
constexpr int intervalo_eventos_ms = 50; // how often the window is repainted during a transfer

// Sets the object name and returns the same pointer, so each control is created, parented and
// named in one expression.
template <class W> W* com_nome(W* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

} // namespace

// m_empresa is read only here, so a company activated while the screen is open is not seen by the
// transfer or by sai; Qt::Window makes the screen its own window while principal stays its parent.
frm_transfBD::frm_transfBD(QWidget* principal)
    : QWidget(principal, Qt::Window), m_principal(principal), m_empresa(empresa_dos_ecras()) {
    setObjectName(QStringLiteral("frm_transfBD"));
    setWindowTitle(QStringLiteral("Transferência/Criação Base de Dados"));

    m_moldura = com_nome(new QGroupBox(QStringLiteral("Transferência de Dados "), this), "fra_transferencia");
    auto* instrucao = com_nome(
        new QLabel(QStringLiteral("Seleccione a Base de Dados antiga (TERMINAL.MDB ou QTL.MDB):"), m_moldura),
        "lbl_seleccione");
    m_seleccionar = com_nome(new QPushButton(QStringLiteral("&Seleccionar"), m_moldura), "cmd_seleccionar");
    m_resultado = com_nome(new QLabel(m_moldura), "lbl_resultado");
    m_resultado->setWordWrap(true);
    m_resultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_transferir = com_nome(new QPushButton(QStringLiteral("&Transferir"), m_moldura), "cmd_transferir");
    m_progresso = com_nome(new QProgressBar(m_moldura), "prg_transferencia");
    m_resultado2 = com_nome(new QLabel(m_moldura), "lbl_resultado2");
    m_resultado2->setWordWrap(true);
    m_resumo = com_nome(new QPlainTextEdit(m_moldura), "txt_resumo");
    m_resumo->setReadOnly(true);
    m_resumo->setMinimumHeight(140);
    m_sair = com_nome(new QPushButton(QStringLiteral("&Sair"), this), "cmd_sair");

    auto* linha = new QHBoxLayout;
    linha->addWidget(instrucao, 1);
    linha->addWidget(m_seleccionar);
    auto* dentro = new QVBoxLayout(m_moldura);
    dentro->addLayout(linha);
    dentro->addWidget(m_resultado);
    dentro->addWidget(m_transferir, 0, Qt::AlignLeft);
    dentro->addWidget(m_progresso);
    dentro->addWidget(m_resultado2);
    // The stretch factor of 1 gives the summary the spare height once it is shown.
    dentro->addWidget(m_resumo, 1);
    dentro->addStretch(); // keeps the controls at the top while the summary is hidden
    auto* fundo = new QHBoxLayout;
    fundo->addStretch(1);
    fundo->addWidget(m_sair);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_moldura, 1);
    todo->addLayout(fundo);
    resize(620, 380);

    // At first only the instruction and "&Seleccionar" show; selecciona reveals the chosen path
    // and "&Transferir", and transfere reveals the progress bar, the result and the summary.
    m_resultado->hide();
    m_transferir->hide();
    m_resultado2->hide();
    m_progresso->hide();
    m_resumo->hide();

    connect(m_seleccionar, &QPushButton::clicked, this, &frm_transfBD::selecciona);
    connect(m_transferir, &QPushButton::clicked, this, &frm_transfBD::transfere);
    connect(m_sair, &QPushButton::clicked, this, &frm_transfBD::sai);
}

// The main database as the texts name it: the file itself (terminal.mdb), so the path shown
// is one the user finds.
QString frm_transfBD::base_actual() const {
    // The file, or the server (its password masked) where the main database lives there.
    return nome_base_principal();
}

// The outcome of an earlier transfer is cleared before the next choice.
void frm_transfBD::selecciona() {
    m_resultado->clear();
    m_resultado2->clear();
    m_resultado2->hide();
    m_resumo->hide();
    const QString escolhido = app::interface_utilizador().escolhe_ficheiro(
        QStringLiteral("Transferência de Base de Dados"), app::estado().path_base_dados,
        QStringLiteral("Base de Dados Access (*.mdb)|*.mdb"));
    // A cancelled dialog clears m_caminho and hides "&Transferir", so an earlier path cannot be
    // transferred by mistake; transfere also returns at once on an empty path.
    if (escolhido.trimmed().isEmpty()) {
        m_caminho.clear();
        m_resultado->hide();
        m_transferir->hide();
        return;
    }
    m_caminho = escolhido.trimmed();
    m_resultado->setText(prefixo_escolha + m_caminho);
    m_resultado->show();
    m_transferir->show();
}

void frm_transfBD::transfere() {
    if (m_caminho.isEmpty())
        return;
    const QString dupla = app::quebra + app::quebra;
    QString texto = QStringLiteral("Os registos que estão na Base de Dados ") + m_caminho +
                    QStringLiteral(" vão ser acrescentados à Base de Dados ") + base_actual() + u'.';
    // The company paragraph appears only when a company was active when the screen opened.
    if (m_empresa.existe)
        texto += dupla + QStringLiteral("Os Empregados, Clientes e Fornecedores da Base de Dados ") +
                 m_caminho + QStringLiteral(" ficarão associados à empresa ") + m_empresa.designacao +
                 QStringLiteral(" na Base de Dados ") + base_actual();
    texto += dupla + QStringLiteral("Pretende continuar?");
    // Any answer but Sim stops here, before the database is opened or anything changes.
    if (app::pergunta(texto, QStringLiteral("Transferência de Base de Dados")) != app::Resposta::Sim)
        return;

    clsBaseDados bd;
    // When the main database cannot be opened, the screen is left exactly as it was, with its
    // buttons still enabled.
    if (!abre_terminal(bd))
        return;
    app::cursor_ocupado();
    // The buttons stay off for the whole run and are turned back on below after every outcome,
    // because each switch case leads to the same ending.
    m_seleccionar->setEnabled(false);
    m_transferir->setEnabled(false);
    m_sair->setEnabled(false);
    m_resultado2->clear();
    m_resumo->clear();
    m_progresso->setValue(0);
    m_progresso->show();

    TransferenciaBD run(m_caminho, m_empresa);
    QElapsedTimer relogio;
    relogio.start();
    // Captured by reference, so the callback may run only while executa runs. A call within 50 ms
    // of the last repaint is skipped unless that table is finished (feitos reaches total), so the
    // final count of each table always shows.
    run.define_progresso([&](const QString& tabela, qint64 feitos, qint64 total) {
        if (relogio.elapsed() < intervalo_eventos_ms && feitos < total)
            return;
        if (tabela.isEmpty()) {
            // A range of 0 to 0 makes the bar a busy indicator.
            m_progresso->setRange(0, 0); // reading the old file: no count yet
        } else {
            // %v and %m are the bar's value and maximum, so the bar reads, for example, "Clientes:
            // 120 de 400".
            m_progresso->setFormat(tabela + QStringLiteral(": %v de %m"));
            m_progresso->setRange(0, int(total));
            m_progresso->setValue(int(feitos));
        }
        // Repaints the window without handling clicks or keys while the run is still inside
        // executa.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        relogio.restart();
    });
    const FimTransferenciaBD fim = run.executa(bd, app::estado().base_dados_terminal);

    m_progresso->hide();
    QString resultado;
    switch (fim) {
    case FimTransferenciaBD::Ilegivel:
        resultado = QStringLiteral("Não foram transferidos registos: ") + run.erro() + u'.';
        break;
    case FimTransferenciaBD::MesmaBase:
        resultado =
            QStringLiteral("A Base de Dados seleccionada é a Base de Dados actual. Não foram transferidos "
                           "registos.");
        break;
    case FimTransferenciaBD::SemCopiaSeguranca:
        resultado =
            QStringLiteral("Não foi possível copiar a Base de Dados actual antes da transferência (") +
            run.erro() + QStringLiteral("). Não foram transferidos registos.");
        break;
    // The summary starts with the line about the copy made before the transfer, then has one line
    // for each result.
    case FimTransferenciaBD::Concluida:
        resultado =
            run.algum_escrito()
                ? QStringLiteral("Os dados foram transferidos para a Base de Dados ") + base_actual()
                : QStringLiteral("Não foram transferidos registos, possivelmente a Base de dados origem está "
                                 "vazia, ou os registos já existem na Base de Dados destino.");
        QStringList linhas{run.linha_copia()};
        for (const auto& r : run.resultados())
            linhas << texto_resultado(r);
        m_resumo->setPlainText(linhas.join(u'\n'));
        m_resumo->show();
        break;
    }
    m_resultado2->setText(resultado);
    m_resultado2->show();
    m_seleccionar->setEnabled(true);
    m_transferir->setEnabled(true);
    m_sair->setEnabled(true);
    app::cursor_normal();
}

// The QPointer is null once the main window is gone, so its caption is set only while that window
// exists.
void frm_transfBD::sai() {
    if (m_empresa.existe && m_principal)
        m_principal->setWindowTitle(QStringLiteral("Quorvel - ") + m_empresa.designacao);
    close();
}

frm_transfBD* abre_frm_transfBD(QWidget* principal) {
    auto* ecra = new frm_transfBD(principal);
    // Every call makes a new screen, and the screen frees itself when closed, so the returned
    // pointer is valid only until then.
    ecra->setAttribute(Qt::WA_DeleteOnClose);
    ecra->show();
    ecra->raise();
    return ecra;
}

} // namespace quorvel::db
