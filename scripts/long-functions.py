#!/usr/bin/env python3
"""Lists the longest function bodies in C++ sources (lines from the opening to the closing
brace), to keep functions short enough to read as a list of steps.

  scripts/long-functions.py [--over N] [paths...]   (default: game/, over 80)
"""
import os
import re
import sys

TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|R"\((?:.|\n)*?\)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|::|[{}();]|[A-Za-z_]\w*|\n|.', re.S)


def functions(text):
    """Yields (name, first line, line count) for each function body at namespace or class level."""
    line = 1
    stack = []  # 'scope' for namespace/class/struct/enum/initialiser braces, 'fn' for bodies
    recent = []  # significant tokens since the last ; { or }
    for m in TOKENS.finditer(text):
        tok = m.group()
        if tok == '\n' or tok.startswith('//') or tok.startswith('/*') or tok.isspace():
            line += tok.count('\n')
            continue
        line += tok.count('\n')
        in_fn = any(kind == 'fn' for kind, _, _ in stack)
        if tok == '{':
            kind = 'scope'
            name = ''
            if not in_fn:
                words = [t for t in recent if re.match(r'[A-Za-z_]', t)]
                if ')' in recent and not any(w in ('namespace', 'class', 'struct', 'enum', 'union') for w in words[:3]) \
                        and recent[-1] not in ('=', ','):
                    kind = 'fn'
                    paren = recent.index('(') if '(' in recent else 0
                    name = ''.join(recent[max(0, paren - 3):paren])
            stack.append((kind, line, name))
            recent = []
        elif tok == '}':
            if stack:
                kind, start, name = stack.pop()
                if kind == 'fn' and not any(k == 'fn' for k, _, _ in stack):
                    yield name, start, line - start + 1
            recent = []
        elif tok == ';':
            recent = []
        else:
            recent.append(tok)


def main(argv):
    over = 80
    paths = []
    i = 0
    while i < len(argv):
        if argv[i] == '--over':
            over = int(argv[i + 1])
            i += 2
        else:
            paths.append(argv[i])
            i += 1
    paths = paths or ['game']
    found = []
    for root in paths:
        files = [root] if os.path.isfile(root) else [
            os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(('.cpp', '.h'))]
        for path in files:
            with open(path, encoding='utf-8') as f:
                for name, start, count in functions(f.read()):
                    if count > over:
                        found.append((count, path, start, name))
    for count, path, start, name in sorted(found, reverse=True):
        print(f'{count:5d}  {path}:{start}  {name}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
