#include "orders/LinhasCsv.h"

#include "app/Texto.h"

#include <algorithm>

namespace quorvel::orders {

LeituraLinhas le_linhas_csv(const DescricaoOrdem& d, const QByteArray& bytes, const VerificaLinhaCsv& verifica) {
    LeituraLinhas r;
    // The file's columns: the fields a line is typed with (computed ones aside).
    std::vector<app::ColunaCsv> nomes;
    std::vector<size_t> campo_de;
    for (size_t i = 0; i < d.campos.size(); ++i)
        if (!d.campos[i].calculado) {
            nomes.push_back({d.campos[i].nome, d.campos[i].obrigatorio});
            campo_de.push_back(i);
        }
    app::LeituraCsv csv = app::le_csv(bytes, nomes);
    r.recusadas = std::move(csv.recusadas);

    for (const app::RegistoCsv& lido : csv.registos) {
        LinhaOrdem l;
        // The fields in the file's order: the first one refused is the one told.
        for (const qsizetype k : csv.ordem)
            l.*(d.campos[campo_de[size_t(k)]].campo) = lido.campos[k].trimmed();
        QString erro;
        for (const qsizetype k : csv.ordem) {
            const CampoLinha& c = d.campos[campo_de[size_t(k)]];
            erro = app::verifica_valor_campo(c.legenda, l.*c.campo, c.limite, c.digitos);
            if (!erro.isEmpty())
                break;
        }
        if (erro.isEmpty()) {
            const VerificacaoOrdem v = verifica_linha(d, l);
            erro = v.mensagem;
        }
        if (erro.isEmpty() && verifica)
            erro = verifica(int(lido.linha), l, r.lista);
        if (!erro.isEmpty()) {
            r.recusadas.push_back({lido.linha, erro});
            continue;
        }
        if (r.lista.insere(l) < 0) {
            // Nothing after the line that overflows the order is read.
            std::erase_if(r.recusadas, [&](const app::LinhaRecusada& x) { return x.linha > lido.linha; });
            r.recusadas.push_back({lido.linha, QStringLiteral("uma ordem leva no máximo ") +
                                                   QString::number(max_linhas_ordem) +
                                                   QStringLiteral(" linhas.")});
            break;
        }
    }
    // The reader's refusals and the checks' in the file's order.
    std::stable_sort(
        r.recusadas.begin(), r.recusadas.end(),
        [](const app::LinhaRecusada& a, const app::LinhaRecusada& b) { return a.linha < b.linha; });
    return r;
}

} // namespace quorvel::orders
