#!/bin/sh
# The MCP client test: installs the pinned SDK (package-lock.json) into a scratch folder when it
# is not there yet, then runs client.mjs against verbarium-cli. Exit status 77 (a skip) when node
# or npm are missing or the npm registry cannot be reached.
#   run.sh CLI SAMPLES SCRATCH
set -u
cli=$1
samples=$2
scratch=$3
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    echo "SKIPPED: node and npm are needed to run the MCP SDK client test"
    exit 77
fi
mkdir -p "$scratch"
if ! cmp -s "$here/package-lock.json" "$scratch/package-lock.json" ||
    [ ! -d "$scratch/node_modules/@modelcontextprotocol/sdk" ]; then
    cp "$here/package.json" "$here/package-lock.json" "$scratch/"
    if ! (cd "$scratch" && npm ci --no-audit --no-fund --loglevel=error --fetch-retries=1 \
        --fetch-timeout=30000); then
        rm -f "$scratch/package-lock.json"
        echo "SKIPPED: @modelcontextprotocol/sdk could not be installed from the npm registry"
        exit 77
    fi
fi
# Node finds the SDK beside the script.
cp "$here/client.mjs" "$scratch/client.mjs"
exec node "$scratch/client.mjs" "$cli" "$samples"
