#include "cli/Ordem.h"

#include "app/Estado.h"
#include "app/Mensagens.h"
#include "app/Texto.h"
#include "banking/Nib.h"
#include "cli/Imprimir.h"
#include "cli/Saida.h"
#include "cli/Terceiros.h"
#include "cli/Validar.h"
#include "db/clsBaseDados.h"
#include "db/EmpresaActiva.h"
#include "db/Esquema.h"
#include "orders/ImpressaoPS2.h"
#include "orders/OrdemPS2.h"
#include "orders/Relatorios.h"
#include "orders/Renderizador.h"
#include "parties/CsvTerceiros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace quorvel::cli {

namespace {

struct Argumentos {
    const orders::DescricaoOrdem* tipo = nullptr;
    QString linhas, conta, data, codope, nome, pasta, pdf;
    bool fim_de_semana = false;
    QString erro;
};

Argumentos le_argumentos(const QStringList& args) {
    Argumentos a;
    const QHash<QString, QString Argumentos::*> com_valor{
        {QStringLiteral("--conta"), &Argumentos::conta},         {QStringLiteral("--data"), &Argumentos::data},
        {QStringLiteral("--codigo-operacao"), &Argumentos::codope}, {QStringLiteral("--nome"), &Argumentos::nome},
        {QStringLiteral("--pasta"), &Argumentos::pasta},         {QStringLiteral("--pdf"), &Argumentos::pdf},
    };
    QStringList posicionais;
    bool so_posicionais = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (so_posicionais || !arg.startsWith(QStringLiteral("--"))) {
            posicionais << arg;
            continue;
        }
        if (arg == QStringLiteral("--")) {
            so_posicionais = true;
            continue;
        }
        if (arg == QStringLiteral("--fim-de-semana")) {
            a.fim_de_semana = true;
            continue;
        }
        const qsizetype igual = arg.indexOf(u'=');
        const QString nome = igual < 0 ? arg : arg.left(igual);
        const auto campo = com_valor.constFind(nome);
        if (campo == com_valor.constEnd()) {
            a.erro = QStringLiteral("opção desconhecida: ") + nome;
            return a;
        }
        QString valor;
        if (igual >= 0) {
            valor = arg.mid(igual + 1);
        } else if (i + 1 < args.size() && !args[i + 1].startsWith(QStringLiteral("--"))) {
            valor = args[++i];
        } else {
            a.erro = QStringLiteral("a opção ") + nome + QStringLiteral(" precisa de um valor");
            return a;
        }
        a.*(*campo) = valor;
    }
    if (posicionais.size() != 2) {
        a.erro = posicionais.size() < 2 ? QStringLiteral("ordem precisa de fornecedores|salarios e LINHAS.csv")
                                        : QStringLiteral("argumento a mais: ") + posicionais.at(2);
        return a;
    }
    if (posicionais[0] == QStringLiteral("fornecedores"))
        a.tipo = &orders::ordem_fornecedores();
    else if (posicionais[0] == QStringLiteral("salarios"))
        a.tipo = &orders::ordem_salarios();
    else
        a.erro = QStringLiteral("tipo de ordem desconhecido: ") + posicionais[0] +
                 QStringLiteral(" (fornecedores ou salarios)");
    a.linhas = posicionais[1];
    if (a.erro.isEmpty() && (a.conta.isEmpty() || a.data.isEmpty()))
        a.erro = QStringLiteral("ordem precisa de --conta BANCO.BALCAO.CONTA.DIGITOS e --data AAAA-MM-DD");
    return a;
}

void falha(const QString& texto) {
    escreve(stderr, QStringLiteral("quorvel-cli: ") + texto + u'\n');
}

// The columns of a lines file and what the line panel lets be typed in each.
struct ColunaLinha {
    const char* nome;
    QString orders::LinhaOrdem::*campo;
    int limite;
    bool digitos;
    bool obrigatoria;
    const char* legenda;
};

const std::vector<ColunaLinha>& colunas_linha(const orders::DescricaoOrdem& d) {
    using L = orders::LinhaOrdem;
    static const std::vector<ColunaLinha> fornecedores{
        {"codigo", &L::codigo, 9, false, true, "Código"},
        {"referencia1", &L::referencia1, 20, false, false, "Referência 1"},
        {"referencia2", &L::referencia2, 15, false, false, "Referência 2"},
        {"importancia", &L::importancia, 13, false, true, "Importância"},
        {"banco", &L::banco, 4, true, true, "Banco"},
        {"balcao", &L::balcao, 4, true, true, "Balcão"},
        {"conta", &L::conta, 11, true, true, "Conta"},
        {"chdgt", &L::chdgt, 2, true, true, "Ck.Dg."},
    };
    static const std::vector<ColunaLinha> salarios = [] {
        std::vector<ColunaLinha> c = fornecedores;
        c.insert(c.begin() + 1, {"nome", &L::nome, 35, false, false, "Nome"});
        return c;
    }();
    return d.com_nome ? salarios : fornecedores;
}

struct LeituraLinhas {
    orders::ListaOrdem lista;
    std::vector<parties::LinhaRecusada> recusadas;
};

// Reads the lines file and puts every line through the line panel's checks.
LeituraLinhas le_linhas(const orders::DescricaoOrdem& d, const QByteArray& bytes) {
    LeituraLinhas r;
    const parties::TextoCsv texto = parties::decodifica_csv(bytes);
    if (texto.erro.linha > 0) {
        r.recusadas.push_back(texto.erro);
        return r;
    }
    QStringList cabecalho;
    if (texto.linhas.isEmpty() || !parties::separa_campos(texto.linhas.first(), cabecalho)) {
        r.recusadas.push_back({1, QStringLiteral("falta o cabeçalho com os nomes das colunas.")});
        return r;
    }
    const auto& colunas = colunas_linha(d);
    std::vector<const ColunaLinha*> posicao;
    for (const QString& nome : cabecalho) {
        const ColunaLinha* achada = nullptr;
        for (const ColunaLinha& c : colunas)
            if (nome.trimmed().compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
                achada = &c;
        if (!achada || std::find(posicao.begin(), posicao.end(), achada) != posicao.end()) {
            r.recusadas.push_back({1, (achada ? QStringLiteral("coluna repetida: ")
                                              : QStringLiteral("coluna desconhecida: ")) +
                                          nome.trimmed() + u'.'});
            return r;
        }
        posicao.push_back(achada);
    }
    for (const ColunaLinha& c : colunas)
        if (c.obrigatoria && std::find(posicao.begin(), posicao.end(), &c) == posicao.end()) {
            r.recusadas.push_back({1, QStringLiteral("falta a coluna ") + QLatin1String(c.nome) + u'.'});
            return r;
        }

    QStringList campos;
    for (qsizetype i = 1; i < texto.linhas.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        if (texto.linhas[i].trimmed().isEmpty())
            continue;
        if (!parties::separa_campos(texto.linhas[i], campos)) {
            r.recusadas.push_back({n, QStringLiteral("aspas por fechar.")});
            continue;
        }
        if (campos.size() != cabecalho.size()) {
            r.recusadas.push_back({n, QStringLiteral("a linha tem ") + QString::number(campos.size()) +
                                          QStringLiteral(" campos e o cabeçalho ") +
                                          QString::number(cabecalho.size()) + u'.'});
            continue;
        }
        orders::LinhaOrdem l;
        QString erro;
        for (qsizetype k = 0; k < campos.size() && erro.isEmpty(); ++k) {
            const ColunaLinha& c = *posicao[size_t(k)];
            const QString v = campos[k].trimmed();
            if (v.size() > c.limite)
                erro = QString::fromUtf8(c.legenda) + QStringLiteral(": no máximo ") + QString::number(c.limite) +
                       QStringLiteral(" caracteres.");
            else if (c.digitos && !v.isEmpty() && !app::e_numerico(v))
                erro = QString::fromUtf8(c.legenda) + QStringLiteral(": só são aceites algarismos.");
            l.*c.campo = v;
        }
        if (erro.isEmpty()) {
            const orders::VerificacaoOrdem v = orders::verifica_linha(d, l);
            erro = v.mensagem;
        }
        if (!erro.isEmpty()) {
            r.recusadas.push_back({n, erro});
            continue;
        }
        if (r.lista.insere(l) < 0) {
            r.recusadas.push_back({n, QStringLiteral("uma ordem leva no máximo ") +
                                          QString::number(orders::max_linhas_ordem) + QStringLiteral(" linhas.")});
            break;
        }
    }
    return r;
}

// The ordering account's parts from BANCO.BALCAO.CONTA.DIGITOS.
bool le_conta(const QString& texto, orders::CabecalhoOrdem& c) {
    const QStringList p = texto.split(u'.');
    if (p.size() != 4)
        return false;
    const int larguras[] = {4, 4, 11, 2};
    for (int i = 0; i < 4; ++i) {
        const QString& v = p[i];
        if (v.size() > larguras[i] || !app::e_numerico(v))
            return false;
    }
    c.banco = p[0];
    c.balcao = p[1];
    c.conta = p[2];
    c.chdgt = p[3];
    return true;
}

// Whether the operation-code list of the ordering-account panel offers the code: the
// table's first 499 rows.
bool codigo_na_tabela(const QString& codope) {
    const QStringList& tabela = app::estado().tabela_codope;
    for (qsizetype i = 0; i < tabela.size() && i < 499; ++i)
        if (tabela[i].left(2) == codope)
            return true;
    return false;
}

} // namespace

int comando_ordem(const QStringList& args) {
    const Argumentos a = le_argumentos(args);
    if (!a.erro.isEmpty())
        return erro_uso(a.erro);
    const orders::DescricaoOrdem& d = *a.tipo;

    SessaoImpressao sessao(a.fim_de_semana);
    orders::DestinoPdf& destino = sessao.destino();

    // The ordering account, operation code, name and date, checked as the ordering-account
    // panel checks them.
    orders::CabecalhoOrdem cab;
    if (!le_conta(a.conta, cab))
        return erro_uso(QStringLiteral("--conta deve ser BANCO.BALCAO.CONTA.DIGITOS, só com algarismos (até 4, 4, 11 e 2)"));
    cab.data = a.data;
    cab.moeda = orders::moeda_corrente();

    db::clsBaseDados bd;
    db::EmpresaActiva empresa;
    if (!prepara_empresa(bd, empresa))
        return saida_nao_executado;
    cab.nome = a.nome.isEmpty() ? empresa.designacao : a.nome;
    if (cab.nome.trimmed().size() > 20)
        return erro_uso(QStringLiteral("--nome: no máximo 20 caracteres."));

    if (d.codope_fixo.isEmpty()) {
        const QString codope = a.codope.rightJustified(2, u'0');
        if (a.codope.isEmpty())
            return erro_uso(QStringLiteral("ordem fornecedores precisa de --codigo-operacao NN (um código abaixo de 51)"));
        if (a.codope.size() > 2 || !app::e_numerico(a.codope) ||
            codope.toInt() >= 51 || !codigo_na_tabela(codope))
            return erro_uso(QStringLiteral("código de operação ") + a.codope +
                            QStringLiteral(" não existe na tabela de códigos de pagamento (abaixo de 51)"));
        cab.codope = codope;
    } else if (!a.codope.isEmpty() && a.codope.rightJustified(2, u'0') != d.codope_fixo) {
        return erro_uso(QStringLiteral("uma ordem de salários tem sempre o código de operação ") + d.codope_fixo);
    }
    // The salary screen lets a wrong ordering NIB through after its message; a command
    // cannot be asked to ignore it, so both kinds refuse it.
    const banking::NibVerificado nib = banking::verifica_nib(cab.banco, cab.balcao, cab.conta, cab.chdgt, true);
    if (nib.resultado != banking::ResultadoNib::Correcto)
        return erro_uso(QStringLiteral("--conta: ") + banking::mensagem_nib(nib.resultado));
    const orders::VerificacaoOrdem vo = orders::verifica_ordenante(d, cab);
    if (!vo.ok)
        return erro_uso(vo.mensagem.isEmpty() ? QStringLiteral("--data recusada") : vo.mensagem);

    QFile entrada(a.linhas);
    if (!entrada.open(QIODevice::ReadOnly)) {
        falha(QStringLiteral("não foi possível ler ") + escapa(a.linhas) + QStringLiteral(" (") +
              entrada.errorString() + u')');
        return saida_ilegivel;
    }
    const LeituraLinhas lidas = le_linhas(d, entrada.readAll());
    if (!lidas.recusadas.empty()) {
        for (const parties::LinhaRecusada& r : lidas.recusadas)
            escreve(stderr, QStringLiteral("linha ") + QString::number(r.linha) + QStringLiteral(": ") + r.mensagem + u'\n');
        falha(QStringLiteral("nada foi gravado."));
        return saida_com_errados;
    }
    if (lidas.lista.vivas() == 0) {
        falha(QStringLiteral("Ficheiro sem registos de movimento"));
        return saida_com_errados;
    }
    if (lidas.lista.total_centimos() == 0) {
        falha(QStringLiteral("O valor total dos registos é 0€. O Ficheiro só pode ser gravado quando corrigir as importâncias."));
        return saida_com_errados;
    }

    QString pasta = orders::pasta_recomendada(d.tipo);
    if (!a.pasta.isEmpty()) {
        if (!QFileInfo(a.pasta).isDir()) {
            falha(QStringLiteral("Não é possível gravar o ficheiro, local escolhido inexistente! (") + escapa(a.pasta) + u')');
            return saida_nao_executado;
        }
        pasta = QFileInfo(a.pasta).absoluteFilePath() + u'/';
    }
    const orders::GravacaoOrdem g = orders::grava_ordem_ps2(d, cab, lidas.lista, pasta);
    if (g.resultado != 1) {
        falha(g.mensagem.isEmpty() ? QStringLiteral("Gravação não efectuada.") : g.mensagem);
        return g.ambiente ? saida_nao_executado : saida_com_errados;
    }
    escreve(stdout, g.destino + u'\n');
    if (a.pdf.isEmpty())
        return saida_ok;

    // The letter and the listing, as the screen prints them after writing.
    auto& e = app::estado();
    if (!QFileInfo::exists(e.base_dados_report))
        db::manutencaodeBD();
    orders::DadosImpressao dados;
    dados.ficheiro = g.destino;
    dados.banco = cab.banco;
    dados.balcao = cab.balcao;
    dados.conta = cab.conta;
    dados.nome = cab.nome.trimmed();
    dados.codope = cab.codope;
    dados.data = cab.data;
    dados.detalhes = g.detalhes;
    dados.total = static_cast<double>(g.total_centimos) / 100.0;
    dados.moeda = cab.moeda;
    QString erro;
    orders::abre_tabela_report();
    if (orders::imprime_carta_psc(dados) != 1 || destino.documentos().size() != 1 ||
        orders::imprime_detlh_ps2(dados) != 1 || destino.documentos().size() != 2) {
        falha(QStringLiteral("o ficheiro foi gravado, mas a carta e a listagem não: Erro na impressão das cartas. "));
        return saida_nao_executado;
    }
    if (!destino.grava(a.pdf, erro)) {
        falha(QStringLiteral("o ficheiro foi gravado, mas o PDF não: ") + erro);
        return saida_escrita;
    }
    return saida_ok;
}

} // namespace quorvel::cli
