#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::app {

// Application directory: QUORVEL_HOME; else [App Paths] Path of the system settings file;
// else the per-user working tree, created from the delivered data on first use. Without a
// trailing "/". "" when the configured directory is empty or does not exist.
QString GetPathAplication();

// Database directory followed by "/": QUORVEL_DBPATH; else [Instalacao] DBPATH of the
// system settings file; else BD inside the application directory.
QString getPathBaseDados();

// Fills the configuration of the program-wide state from the paths and CONFIG.INI.
void LeConfig();

// Applies a network code: colours, network code and the network's bank. Returns 1.
int define_aplicacao(const QString& codigo);

// Status-bar name of a network code.
QString nome_rede(const QString& codigo);

// Reduces the first doubled "/" (not at the start) to one and trims the path.
QString testaCaminho(const QString& pathbasedadosAntiga);

// Networks offered on the network screen, read from BANCOS.INI.
struct Redes {
    QStringList codigos;
    QStringList nomes;
    int linhas_ignoradas = 0; // non-empty lines without "|"
    bool ficheiro_lido = false;
};
Redes le_redes(const QString& ficheiro);

// A key of group [Config] of the user settings file ("" when absent).
QString le_config_utilizador(const QString& chave);
// Replaces or adds the key in group [Config] of the user settings file, keeping everything else
// in it; the whole file is replaced at once. False when it could not be written.
bool grava_config_utilizador(const QString& chave, const QString& valor);

// The per-user network ("Config"/"Rede" of the user settings file).
QString le_rede_utilizador();
bool grava_rede_utilizador(const QString& codigo);
QString ficheiro_config_utilizador();
QString ficheiro_config_sistema();

// The delivered application directory (data/), "" when it cannot be found.
QString directoria_dados_entregues();

// Copies every delivered file that the working tree lacks (never overwrites) and creates
// its working folders. False when the tree cannot be created.
bool prepara_arvore_trabalho(const QString& destino, const QString& origem = directoria_dados_entregues());

} // namespace quorvel::app
