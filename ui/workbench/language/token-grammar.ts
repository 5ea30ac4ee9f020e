// The token grammars of the code editor's languages, written as data (states of ordered
// rules, word lists, a class suffix), and the line tokenizer that runs them: at each
// position the first rule of the current state whose pattern matches there wins; a rule
// may give one class, one class per capture group, or a choice by word list, and may
// enter a state, re-enter the current one or leave it. Text no rule matches takes the
// default class. The editor's highlighter and the grammar tests both run this. Pure.

export type TokenAction = string | { cases: Record<string, string> } | readonly TokenAction[];

// [pattern, class or classes] or [pattern, class or classes, '@pop' | '@push' | '@state'].
export type TokenRule = readonly [RegExp, TokenAction] | readonly [RegExp, TokenAction, string];

export interface TokenGrammar {
  ignoreCase?: boolean;
  defaultToken?: string;
  // Added to every class: ".cbs", ".asm".
  tokenPostfix: string;
  brackets?: ReadonlyArray<{ open: string; close: string; token: string }>;
  tokenizer: Record<string, readonly TokenRule[]>;
  // Word lists the cases name as "@list".
  [list: string]: unknown;
}

export interface LineToken {
  text: string;
  type: string;
}

// The state a line starts in: the stack of entered states, innermost last.
export type TokenState = readonly string[];

const DEFAULT_BRACKETS = [
  { open: '{', close: '}', token: 'delimiter.curly' },
  { open: '[', close: ']', token: 'delimiter.square' },
  { open: '(', close: ')', token: 'delimiter.parenthesis' },
  { open: '<', close: '>', token: 'delimiter.angle' },
];

interface CompiledRule {
  pattern: RegExp;
  // Only tried at the start of the line (the pattern began with "^").
  atLineStart: boolean;
  action: TokenAction;
  next?: string;
}

export interface Tokenizer {
  readonly initialState: TokenState;
  // The classed pieces of one line (neighbours of one class merged) and the next line's state.
  tokenizeLine(line: string, state: TokenState): { tokens: LineToken[]; endState: TokenState };
  // Every class the grammar can give, suffix included.
  readonly tokenTypes: readonly string[];
}

function compileRule(rule: TokenRule, ignoreCase: boolean): CompiledRule {
  const [regex, action, next] = rule;
  let source = regex.source;
  const atLineStart = source.startsWith('^');
  if (atLineStart) source = source.slice(1);
  return { pattern: new RegExp(`^(?:${source})`, ignoreCase || regex.ignoreCase ? 'i' : ''), atLineStart, action, next };
}

export function compileGrammar(grammar: TokenGrammar): Tokenizer {
  const ignoreCase = grammar.ignoreCase ?? false;
  const postfix = grammar.tokenPostfix;
  const defaultToken = grammar.defaultToken ?? '';
  const brackets = grammar.brackets ?? DEFAULT_BRACKETS;
  const states = new Map<string, CompiledRule[]>();
  for (const [name, rules] of Object.entries(grammar.tokenizer)) states.set(name, rules.map((rule) => compileRule(rule, ignoreCase)));
  const lists = new Map<string, Set<string>>();
  const list = (name: string): Set<string> => {
    let found = lists.get(name);
    if (!found) {
      const words = grammar[name];
      if (!Array.isArray(words)) throw new Error(`The grammar has no word list "${name}".`);
      found = new Set(words.map((word: string) => (ignoreCase ? word.toLowerCase() : word)));
      lists.set(name, found);
    }
    return found;
  };
  const withPostfix = (type: string) => (type === '' ? '' : `${type}${postfix}`);

  const classOf = (action: string | { cases: Record<string, string> }, text: string): string => {
    if (typeof action === 'string') {
      if (action === '@brackets') return withPostfix(brackets.find((pair) => pair.open === text || pair.close === text)?.token ?? defaultToken);
      return withPostfix(action);
    }
    const word = ignoreCase ? text.toLowerCase() : text;
    for (const [key, type] of Object.entries(action.cases)) {
      if (key === '@default') return withPostfix(type);
      if (key.startsWith('@') ? list(key.slice(1)).has(word) : key === text) return withPostfix(type);
    }
    return withPostfix(defaultToken);
  };

  const tokenizeLine = (line: string, start: TokenState) => {
    const stack = [...start];
    const tokens: LineToken[] = [];
    const emit = (text: string, type: string) => {
      if (text === '') return;
      const last = tokens[tokens.length - 1];
      if (last && last.type === type) last.text += text;
      else tokens.push({ text, type });
    };
    let pos = 0;
    while (pos < line.length) {
      const state = stack[stack.length - 1];
      const rules = states.get(state) ?? [];
      const rest = line.slice(pos);
      let matched = false;
      for (const rule of rules) {
        if (rule.atLineStart && pos !== 0) continue;
        const match = rule.pattern.exec(rest);
        if (!match) continue;
        const text = match[0];
        if (Array.isArray(rule.action)) {
          rule.action.forEach((action, index) => emit(match[index + 1] ?? '', classOf(action as string, match[index + 1] ?? '')));
        } else {
          emit(text, classOf(rule.action as string, text));
        }
        if (rule.next === '@pop') {
          if (stack.length > 1) stack.pop();
        } else if (rule.next === '@push') {
          stack.push(state);
        } else if (rule.next?.startsWith('@')) {
          stack.push(rule.next.slice(1));
        }
        // An empty match that enters no state would loop: the character goes to the default class.
        if (text === '' && rule.next === undefined) break;
        pos += text.length;
        matched = true;
        break;
      }
      if (!matched) {
        emit(line[pos], withPostfix(defaultToken));
        pos++;
      }
    }
    return { tokens, endState: stack };
  };

  const types = new Set<string>();
  const collect = (action: TokenAction) => {
    if (typeof action === 'string') {
      if (action === '@brackets') brackets.forEach((pair) => types.add(withPostfix(pair.token)));
      else types.add(withPostfix(action));
    } else if (Array.isArray(action)) action.forEach(collect);
    else Object.values((action as { cases: Record<string, string> }).cases).forEach((type) => types.add(withPostfix(type)));
  };
  for (const rules of Object.values(grammar.tokenizer)) rules.forEach((rule) => collect(rule[1]));
  types.delete('');

  return { initialState: [Object.keys(grammar.tokenizer)[0]], tokenizeLine, tokenTypes: [...types] };
}

export function tokenizeLines(tokenizer: Tokenizer, text: string): LineToken[][] {
  let state = tokenizer.initialState;
  return text.split('\n').map((line) => {
    const result = tokenizer.tokenizeLine(line, state);
    state = result.endState;
    return result.tokens;
  });
}

// How a language edits: its comment marks, brackets, the pairs typing closes, and the
// lines after which the next is indented or on which a line is outdented.
export interface EditingConfiguration {
  comments?: { lineComment?: string; blockComment?: [string, string] };
  wordPattern?: RegExp;
  brackets?: Array<[string, string]>;
  autoClosingPairs?: Array<{ open: string; close: string }>;
  surroundingPairs?: Array<{ open: string; close: string }>;
  indentationRules?: { increaseIndentPattern: RegExp; decreaseIndentPattern: RegExp };
}
