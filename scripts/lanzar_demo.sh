#!/usr/bin/env bash
# Starts the module on a demo database the way the suite does, with its eight positional
# parameters:
#   empresa grupo base_de_datos id_usuario usuario clave valor_suite clave_administrador
#
#   bash scripts/lanzar_demo.sh <ModuloRMA> <demo.fdb>
#
# The company, group and user ids are read from the database (the demo user DEMO and its
# first company); without isql-fb the demo builder's fixed ids are used. The engine is the
# embedded one, which checks no password: DEMO/demo is the suite's login, and the
# administrator password (eighth parameter) lets the module bring the database up to date.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "Uso: $0 <ModuloRMA> <base_de_datos.fdb>" >&2
  exit 2
fi
PROGRAMA=$(readlink -f "$1")
BASE=$(readlink -f "$2")
[ -x "$PROGRAMA" ] || { echo "No se encuentra el programa $1" >&2; exit 1; }
[ -f "$BASE" ] || { echo "No se encuentra la base de datos $2" >&2; exit 1; }

USUARIO=${RMA_DEMO_USUARIO:-DEMO}
CLAVE=${RMA_DEMO_CLAVE:-demo}
CLAVE_ADMINISTRADOR=${RMA_DEMO_CLAVE_ADMINISTRADOR:-masterkey}
VALOR_SUITE=0
if ! [[ $USUARIO =~ ^[A-Za-z0-9_]+$ ]]; then
  echo "Nombre de usuario no válido: $USUARIO" >&2
  exit 2
fi

# As a normal user the embedded engine needs a lock folder of its own.
if [ "$(id -u)" -ne 0 ] && [ -z "${FIREBIRD_LOCK:-}" ]; then
  export FIREBIRD_LOCK="${XDG_RUNTIME_DIR:-/tmp}/firebird-$(id -u)"
  mkdir -p "$FIREBIRD_LOCK"
fi

consulta() {
  command -v isql-fb >/dev/null || return 0
  printf 'SET HEADING OFF;\n%s\n' "$1" \
    | isql-fb -q -u SYSDBA -p "$CLAVE_ADMINISTRADOR" "$BASE" 2>/dev/null \
    | tr -d ' \r' | grep -v '^$' | head -n 1 || true
}

ID_USUARIO=$(consulta "SELECT IDUSUARIOS FROM USUARIOS WHERE USUARIO = '$USUARIO';")
ID_EMPRESA=$(consulta "SELECT FIRST 1 IDEMPRESAS FROM EMPRESAS ORDER BY IDEMPRESAS;")
ID_GRUPO=""
if [ -n "$ID_EMPRESA" ]; then
  ID_GRUPO=$(consulta "SELECT GRUPOEMPRESAS FROM EMPRESAS WHERE IDEMPRESAS = $ID_EMPRESA;")
fi
# The demo builder's fixed ids when the database could not be asked.
ID_EMPRESA=${ID_EMPRESA:-1}
ID_GRUPO=${ID_GRUPO:-1}
ID_USUARIO=${ID_USUARIO:-2}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY o WAYLAND_DISPLAY): el módulo no puede mostrar su ventana." >&2
  echo "Desde un escritorio, o con 'xvfb-run -a bash $0 $*' para probarlo sin verlo." >&2
  exit 1
fi

echo "Módulo RMA: empresa $ID_EMPRESA, grupo $ID_GRUPO, usuario $USUARIO ($ID_USUARIO), base $BASE"
cd "$(dirname "$PROGRAMA")"
exec "$PROGRAMA" "$ID_EMPRESA" "$ID_GRUPO" "$BASE" "$ID_USUARIO" "$USUARIO" "$CLAVE" "$VALOR_SUITE" \
  "$CLAVE_ADMINISTRADOR"
