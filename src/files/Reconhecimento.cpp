/*
 * Recognises the format of the file in hand from a sample of its start. pesquisa_ref reads up to
 * 240 bytes, and reconhece classifies them by the position of the first CR and the characters
 * present. The result goes into the shared estado(), and a PS2 operation code goes to the caller.
 * Faults are logged through falha, which returns falha_reconhecimento.
 */
#include "files/Reconhecimento.h"

#include "app/Destino.h"
#include "app/Estado.h"
#include "app/Log.h"
#include "app/Mensagens.h"
#include "files/Caminhos.h"

#include <QFile>


namespace quorvel::files {

namespace {

constexpr qint64 tamanho_amostra = 240;
// A first line ending at or before this (1-based) position is not a bank file.
constexpr qsizetype posicao_minima_cr = 12;
// Bytes an EAN sample must reach; a shorter one is reported as ficheiro_curto, not rejected.
constexpr qsizetype minimo_ean = 62;

int falha(int numero, const QString& descricao) {
    app::regista_log(app::texto_erro(QStringLiteral("pesquisa_ref"), numero, descricao));
    return falha_reconhecimento;
}

} // namespace

QString filtro_ficheiros_banco() {
    return QStringLiteral("Todos os Ficheiros|*.*|Ficheiro de Dados|*.dat|Ficheiro de Texto|*.txt");
}

void define_ficheiro_corrente(const QString& caminho) {
    auto& e = app::estado();
    e.ficheiro_corrente = caminho;
    e.nome_ficheiro_corrente = busca_nome_fich(caminho);
}

Reconhecido reconhece(QByteArrayView texto) {
    Reconhecido r;
    const qsizetype cr = texto.indexOf('\r');
    if (cr < 0 || cr + 1 <= posicao_minima_cr)
        return r;
    // PS2 needs a first byte other than '1' and "PS2" anywhere in the sample; a sample starting
    // with '1' goes to the EAN checks even if it holds "PS2".
    if (!texto.startsWith('1') && texto.indexOf("PS2") >= 0) {
        r.formato = QStringLiteral("PS2");
        // A CR beyond position 12 means at least 13 bytes: positions 5-6 are there.
        r.codope = QString::fromLatin1(texto.sliced(4, 2));
        r.resultado = formato_reconhecido;
        return r;
    }
    // Past the PS2 test, a sample with no '1' anywhere is a fault rather than merely unknown.
    if (texto.indexOf('1') < 0) {
        r.resultado = falha_reconhecimento;
        return r;
    }
    r.formato = QStringLiteral("EAN");
    // A 50-byte sample with its CR at index 30 and some '1' is EAN but yields 7.
    r.resultado = texto.size() < minimo_ean ? ficheiro_curto : formato_reconhecido;
    return r;
}

int pesquisa_ref(QString* codope_cabecalho) {
    auto& e = app::estado();
    e.formato_ficheiro = QStringLiteral("???");
    QFile f(e.ficheiro_corrente);
    if (!f.open(QIODevice::ReadOnly))
        return falha(53, app::em_portugues(f.errorString()));
    const QByteArray texto = f.read(tamanho_amostra);
    if (f.error() != QFileDevice::NoError)
        return falha(57, app::em_portugues(f.errorString()));
    f.close();
    const Reconhecido r = reconhece(texto);
    if (r.resultado == falha_reconhecimento)
        return falha(5, QStringLiteral("Argumento ou chamada de procedimento inválida"));
    e.formato_ficheiro = r.formato;
    if (codope_cabecalho)
        *codope_cabecalho = r.codope;
    return r.resultado;
}

} // namespace quorvel::files
