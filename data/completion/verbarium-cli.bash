# bash completion for verbarium-cli
_verbarium_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="find translations translate consistency untranslated sources read forget-cache serve"
    local options="--search --targets --base --nib --lang --strict --tolerant --app --not-app
        --similar --group
        --json --format --with-translations --show --bom --word --prefix --exact --regex --case-sensitive
        --in --no-normalise --sort --fuzzy --min-score --min-apps --limit --offset --mcp --no-cache --help
        --version -w -x -e -s -i -j"

    case $prev in
        --format)
            COMPREPLY=($(compgen -W "tsv json csv tmx tbx csv-glossary" -- "$cur"))
            return
            ;;
        --in)
            COMPREPLY=($(compgen -W "keys values both notes all" -- "$cur"))
            return
            ;;
        --sort)
            COMPREPLY=($(compgen -W "relevance found" -- "$cur"))
            return
            ;;
        --search | --targets | --base | --lang | --show)
            # Language codes: those this computer's gettext catalogues are filed under.
            COMPREPLY=($(compgen -W "$(command ls /usr/share/locale 2>/dev/null)" -- "$cur"))
            return
            ;;
    esac

    if ((cword == 2)) && [[ ${words[1]} == sources ]]; then
        COMPREPLY=($(compgen -W "list add remove on off" -- "$cur"))
        return
    fi
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    _filedir
}
complete -F _verbarium_cli verbarium-cli
