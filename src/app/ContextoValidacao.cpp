/*
 * Tracks the running validation through estado().validacao and builds its error list.
 * ValidacaoEmCurso saves and restores the previous pointer, so validations can nest. A destroyed
 * context clears the pointer if it is still registered. acrescenta_erro counts lines always and
 * keeps them only for shown validations.
 */
#include "app/ContextoValidacao.h"

#include "app/Estado.h"

namespace quorvel::app {

namespace {

// Checked before each call, which may add up to three lines, so the count can reach 993 before the
// limit line.
constexpr int limite_linhas = 990;
constexpr int lista_esgotada = -1;

// Stands in for a missing observer, so observador() always has an object to return.
ObservadorValidacao& silencioso() {
    static ObservadorValidacao o;
    return o;
}

void acrescenta_linha(ContextoValidacao& c, bool mostra, const QString& linha) {
    ++c.linhas_erro;
    if (!mostra)
        return;
    c.erros.append(linha);
    c.observador().erro(linha);
}

} // namespace

// The creditor id is copied now, so a later change of company does not affect this validation.
ContextoValidacao::ContextoValidacao(ObservadorValidacao* observador)
    : id_cred(estado().id_cred_empresa), m_observador(observador) {}

// Keeps estado() from pointing at a destroyed context.
ContextoValidacao::~ContextoValidacao() {
    if (estado().validacao == this)
        estado().validacao = nullptr;
}

ObservadorValidacao& ContextoValidacao::observador() const {
    return m_observador ? *m_observador : silencioso();
}

void ContextoValidacao::falhou(FalhaValidacao tipo, const QString& motivo) {
    // The first cause is the one worth telling.
    if (falha != FalhaValidacao::Nenhuma)
        return;
    falha = tipo;
    motivo_falha = motivo;
}

ValidacaoEmCurso::ValidacaoEmCurso(ContextoValidacao& contexto) : m_anterior(estado().validacao) {
    estado().validacao = &contexto;
}

ValidacaoEmCurso::~ValidacaoEmCurso() {
    estado().validacao = m_anterior;
}

ContextoValidacao* validacao_em_curso() {
    return estado().validacao;
}

void acrescenta_erro(const QString& mensagem, const QString& campo) {
    ContextoValidacao* c = validacao_em_curso();
    if (!c || c->linhas_erro == lista_esgotada)
        return;
    const bool mostra = c->mostrada;
    if (c->linhas_erro > limite_linhas) {
        acrescenta_linha(*c, mostra, QStringLiteral("   EXCEDEU O LIMITE DE ERROS"));
        c->linhas_erro = lista_esgotada;
        c->erros_cortados = true;
        return;
    }
    // The lines are written from the failure, which is kept beside them.
    const Achado a{c->registo_corrente, mensagem, campo};
    // Failures before the first record (registo 0) get no heading, because
    // ultimo_registo_cabecalho starts at 0.
    if (a.registo != c->ultimo_registo_cabecalho) {
        if (c->ultimo_registo_cabecalho > 0)
            acrescenta_linha(*c, mostra, QString());
        acrescenta_linha(*c, mostra, QStringLiteral("Registo :  ") + QString::number(a.registo));
    }
    acrescenta_linha(*c, mostra, QStringLiteral("   ERRO : ") + a.mensagem);
    c->ultimo_registo_cabecalho = a.registo;
    if (mostra)
        c->achados.append(a);
}

} // namespace quorvel::app
