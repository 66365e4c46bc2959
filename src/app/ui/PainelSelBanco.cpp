/*
 * A selection panel: a heading, a list of bank-table rows, and Ok and Cancel buttons, all in
 * monospaced type so the columns line up. carrega fills the list. Ok or a double click turns the
 * current row into escolhido, or into sem_escolha when nothing can be chosen. Cancel only emits
 * cancelado.
 */
#include "app/ui/PainelSelBanco.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// Only the first 499 rows of a bank table are ever looked at.
constexpr int linhas_visiveis = 499;

} // namespace

PainelSelBanco::PainelSelBanco(const QString& cabecalho, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_sel_banco"));
    m_cabecalho = new QLabel(cabecalho, this);
    m_cabecalho->setObjectName(QStringLiteral("lbl_cabecalho_sel"));
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("list_sel"));
    m_lista->setUniformItemSizes(true);
    const QFont mono(QStringLiteral("DejaVu Sans Mono"));
    m_lista->setFont(mono);
    m_cabecalho->setFont(mono);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("cmd_ok_sel"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cmd_cancelar_sel"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_cancelar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(m_cabecalho);
    corpo->addWidget(m_lista, 1);
    corpo->addLayout(botoes);

    connect(m_ok, &QPushButton::clicked, this, &PainelSelBanco::ok);
    // A double click takes the same path as Ok, including the placeholder check.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] { ok(); });
    connect(m_cancelar, &QPushButton::clicked, this, &PainelSelBanco::cancelado);
}

void PainelSelBanco::carrega(const QStringList& tabela, bool ordenada) {
    QStringList linhas;
    linhas.reserve(tabela.size());
    for (qsizetype i = 0; i < tabela.size(); ++i)
        linhas << (i < linhas_visiveis ? tabela[i] : excedeu_limite);
    if (ordenada)
        linhas.sort();
    m_lista->clear();
    m_lista->addItems(linhas);
    // Making the first row current lets Ok choose it at once.
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
}

void PainelSelBanco::ok() {
    const QListWidgetItem* item = m_lista->currentItem();
    // A placeholder row counts as no choice, the same as an empty list.
    if (!item || item->text() == excedeu_limite) {
        emit sem_escolha();
        return;
    }
    emit escolhido(item->text());
}

} // namespace quorvel::app
