#!/usr/bin/env bash
# Installs what is missing, builds the module, creates the demo database (embedded engine) when
# it does not exist yet, and starts the module on it the way the suite does.
set -euo pipefail
cd "$(dirname "$0")/.."
RAIZ=$PWD

bash scripts/dependencias.sh

TRABAJO=${RMA_DIR_TRABAJO:-$RAIZ/build-pruebas}
COMPILACION=$TRABAJO/normal
export CCACHE_BASEDIR=$RAIZ CCACHE_NOHASHDIR=true
cmake -S . -B "$COMPILACION" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$COMPILACION" crear_base_demo $( [ -f app/main.cpp ] && echo ModuloRMA )

DEMO=${RMA_DEMO_BD:-$RAIZ/demo/demo.fdb}
mkdir -p "$(dirname "$DEMO")"
if [ ! -f "$DEMO" ]; then
  echo "Creando la base de datos de demostración en $DEMO"
  "$COMPILACION/crear_base_demo" "$DEMO"
fi

if [ -x "$COMPILACION/ModuloRMA" ]; then
  exec bash scripts/lanzar_demo.sh "$COMPILACION/ModuloRMA" "$DEMO"
fi
echo "Base de datos de demostración lista: $DEMO"
echo "(La ventana del módulo llega con el arranque; por ahora este comando termina aquí.)"
