// libFuzzer target: the CSV reader, the supplier and staff import and the order lines' reading
// on in-memory files, with invariants every reading must keep (abort() when one is broken).
//
//   bash tests/fuzz/run.sh [seconds] fuzz_csv

#include "app/Config.h"
#include "app/Csv.h"
#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Tabelas.h"
#include "orders/LinhasCsv.h"
#include "orders/OrdemPS2.h"
#include "parties/CsvTerceiros.h"
#include "parties/Terceiros.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace quorvel;

// The largest amount a 13-digit field of cents holds.
constexpr qint64 maximo_centimos = 9'999'999'999'999;

void exige(bool condicao) {
    if (!condicao)
        std::abort();
}

// Lines of the file as the reader counts them: every CR LF, LF or CR ends one.
int linhas_fisicas(QByteArrayView b) {
    int n = 1;
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == '\n' || (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n')))
            ++n;
    return n;
}

bool com_controlo(const QString& s, bool quebras = false) {
    for (const QChar c : s)
        if ((c.unicode() < 0x20 || c.unicode() == 0x7f) && !(quebras && (c == u'\n' || c == u'\r')))
            return true;
    return false;
}

// Refused lines: in the file's order, one per line, within the file (the line after the last
// one for a quote left open at the end).
void verifica_recusadas(const std::vector<app::LinhaRecusada>& recusadas, int fisicas) {
    int anterior = 0;
    for (const app::LinhaRecusada& r : recusadas) {
        exige(r.linha >= 1 && r.linha <= fisicas + 1);
        exige(r.linha > anterior);
        exige(!r.mensagem.isEmpty());
        anterior = r.linha;
    }
}

// Every value in double quotes, so that nothing in it can change how the line is split.
QString entre_aspas(const QString& v) {
    return u'"' + QString(v).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The code, and every other column the tables and the order lines know as optional, so that
// the headers of all the readers' files are read.
const std::vector<app::ColunaCsv>& colunas_simples() {
    static const std::vector<app::ColunaCsv> c = [] {
        std::vector<app::ColunaCsv> r{{QStringLiteral("codigo"), true}};
        const auto junta = [&](const QString& nome) {
            for (const app::ColunaCsv& x : r)
                if (x.nome.compare(nome, Qt::CaseInsensitive) == 0)
                    return;
            r.push_back({nome, false});
        };
        for (const parties::Tabela* t : {&parties::tabela_fornecedores(), &parties::tabela_pessoal()})
            for (const parties::Coluna& x : t->colunas)
                junta(x.nome);
        for (const orders::DescricaoOrdem* d : {&orders::ordem_fornecedores(), &orders::ordem_salarios()})
            for (const orders::CampoLinha& x : d->campos)
                junta(x.nome);
        return r;
    }();
    return c;
}

void verifica_le_csv(const QByteArray& bytes, int fisicas) {
    const auto& colunas = colunas_simples();
    const app::LeituraCsv l = app::le_csv(bytes, colunas);
    verifica_recusadas(l.recusadas, fisicas);
    exige(l.registos.size() + l.recusadas.size() <= size_t(fisicas));
    int anterior = 1;
    for (const app::RegistoCsv& r : l.registos) {
        exige(r.linha > anterior && r.linha <= fisicas);
        exige(r.campos.size() == qsizetype(colunas.size()));
        anterior = r.linha;
    }
    if (l.ordem.empty()) {
        exige(l.registos.empty());
        return;
    }
    // The header named each column at most once, the mandatory ones all.
    std::vector<bool> nomeada(colunas.size(), false);
    for (const qsizetype k : l.ordem) {
        exige(k >= 0 && size_t(k) < colunas.size() && !nomeada[size_t(k)]);
        nomeada[size_t(k)] = true;
    }
    for (size_t k = 0; k < colunas.size(); ++k) {
        exige(nomeada[k] || !colunas[k].obrigatoria);
        if (!nomeada[k])
            for (const app::RegistoCsv& r : l.registos)
                exige(r.campos[qsizetype(k)].isEmpty());
    }
    // The records written back with every value quoted read as the same values.
    QString texto;
    QStringList cabecalho;
    for (const qsizetype k : l.ordem)
        cabecalho << entre_aspas(colunas[size_t(k)].nome);
    texto += cabecalho.join(u';') + QStringLiteral("\r\n");
    for (const app::RegistoCsv& r : l.registos) {
        QStringList campos;
        for (const qsizetype k : l.ordem)
            campos << entre_aspas(r.campos[k]);
        texto += campos.join(u';') + QStringLiteral("\r\n");
    }
    const app::LeituraCsv de_novo = app::le_csv(texto.toUtf8(), colunas);
    exige(de_novo.recusadas.empty() && de_novo.ordem == l.ordem &&
          de_novo.registos.size() == l.registos.size());
    for (size_t i = 0; i < l.registos.size(); ++i)
        exige(de_novo.registos[i].campos == l.registos[i].campos);
}

// Records the reader gave plus lines it refused: what a checker's outcome must account for.
size_t lidos(const QByteArray& bytes, const std::vector<app::ColunaCsv>& colunas) {
    const app::LeituraCsv l = app::le_csv(bytes, colunas);
    return l.registos.size() + l.recusadas.size();
}

void verifica_importacao(const parties::Tabela& t, const QByteArray& bytes, int fisicas, bool actualizar) {
    static const QSet<QString> existentes = {parties::chave_codigo(QStringLiteral("F001")),
                                             parties::chave_codigo(QStringLiteral("E1")),
                                             parties::chave_codigo(QStringLiteral("a-7"))};
    const parties::Importacao imp = parties::le_importacao(t, bytes, actualizar, existentes);
    verifica_recusadas(imp.recusadas, fisicas);
    exige(imp.registos.size() == imp.actualiza.size());
    std::vector<app::ColunaCsv> colunas;
    for (const parties::Coluna& c : t.colunas)
        colunas.push_back({c.nome, true});
    exige(imp.registos.size() + imp.recusadas.size() == lidos(bytes, colunas));

    QSet<QString> vistos;
    for (size_t i = 0; i < imp.registos.size(); ++i) {
        const parties::Registo& r = imp.registos[i];
        const QString chave = parties::chave_codigo(r.codigo);
        exige(!chave.isEmpty() && !vistos.contains(chave));
        vistos.insert(chave);
        exige(imp.actualiza[i] == (actualizar && existentes.contains(chave)));
        for (const parties::Coluna& c : t.colunas)
            exige(!com_controlo(r.*c.campo, c.campo == &parties::Registo::morada));
        const qint64 centimos = app::centimos_de_texto(r.importancia);
        exige(centimos >= 0 && centimos <= maximo_centimos);
    }
}

void verifica_linhas(const orders::DescricaoOrdem& d, const QByteArray& bytes, int fisicas) {
    const orders::LeituraLinhas l = orders::le_linhas_csv(d, bytes);
    verifica_recusadas(l.recusadas, fisicas);
    const orders::ListaOrdem& lista = l.lista;
    exige(lista.tamanho() <= orders::max_linhas_ordem && lista.vivas() == lista.tamanho());
    std::vector<app::ColunaCsv> colunas;
    for (const orders::CampoLinha& c : d.campos)
        colunas.push_back({c.nome, c.obrigatorio});
    const size_t n = lidos(bytes, colunas);
    const size_t contados = size_t(lista.tamanho()) + l.recusadas.size();
    // Only a list that filled up leaves lines unread.
    exige(lista.cheia() ? contados <= n : contados == n);
    for (int i = 0; i < lista.tamanho(); ++i) {
        const orders::LinhaOrdem& x = lista.linha(i);
        exige(x.numero == orders::numero_linha(i) && !x.codigo.trimmed().isEmpty() && !x.eliminada());
        for (const QString* campo : {&x.numero, &x.codigo, &x.nome, &x.referencia1, &x.referencia2,
                                     &x.importancia, &x.banco, &x.balcao, &x.conta, &x.chdgt})
            exige(!com_controlo(*campo));
        const qint64 centimos = x.centimos();
        exige(centimos >= 0 && centimos <= maximo_centimos);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The checks look banks up in the bank table of the delivered application directory.
    static app::InterfaceSilenciosa ui;
    static QTemporaryDir dir;
    app::instala_interface(&ui);
    app::prepara_arvore_trabalho(dir.path(), QStringLiteral(QUORVEL_FUZZ_DATA));
    app::estado().path_aplicacao = dir.path();
    app::define_aplicacao(QStringLiteral("VRZ"));
    if (!banking::carrega_tabelas())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int fisicas = linhas_fisicas(bytes);
    verifica_le_csv(bytes, fisicas);
    for (const parties::Tabela* t : {&parties::tabela_fornecedores(), &parties::tabela_pessoal()})
        for (const bool actualizar : {false, true})
            verifica_importacao(*t, bytes, fisicas, actualizar);
    for (const orders::DescricaoOrdem* d : {&orders::ordem_fornecedores(), &orders::ordem_salarios()})
        verifica_linhas(*d, bytes, fisicas);
    return 0;
}
