// A small model of the glimbyBASIC the music players are written in: it reads a generated
// player's constants, tables, variables and procedures and runs them, handing every call of a
// runtime routine to the caller. Tests drive MUSIC_INIT and MUSIC_TICK with it and keep the
// calls as golden logs, so what is checked is the generated text itself. Reading a table or
// array past its end, an unknown name or a value that does not fit its variable is an error.
// Covers the subset the players use: CONST tables, scalars, DIM arrays, PROC with parameters
// and locals, IF/ELIF/ELSE (and one-line IF … THEN), WHILE with EXIT WHILE, FOR … NEXT, RETURN,
// U8()/U16(), U32 tables and ADDR variables; directive lines (@INCLUDE_FILE …) are left to the runtime.

type Statement =
  | { kind: 'if'; branches: { test: string | null; body: Statement[] }[] }
  | { kind: 'while'; test: string; body: Statement[] }
  | { kind: 'for'; name: string; from: string; to: string; body: Statement[] }
  | { kind: 'exit' }
  | { kind: 'return' }
  | { kind: 'local'; name: string; type: string }
  | { kind: 'assign'; target: string; index: string | null; value: string }
  | { kind: 'call'; name: string; args: string[] };

interface Procedure {
  params: { name: string; type: string }[];
  body: Statement[];
}

interface Variable {
  type: string;
  values: number[];
}

/** What the running text may call or read beyond itself. */
export interface BasicRuntime {
  /** A runtime routine or function: its result when used in an expression. */
  call(name: string, args: number[]): number | void;
  /** A name the text does not declare (NOTE_C4, SOUND_SHAPE_SAW, TICKS…); undefined when unknown. */
  constant(name: string): number | undefined;
}

const LIMITS: Record<string, number> = { U8: 0xff, U16: 0xffff, U32: 0xffffffff, ADDR: 0xffffffff };

class ExitWhile {}
class Return {}

function splitTopLevel(text: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let start = 0;
  for (let index = 0; index < text.length; index += 1) {
    const char = text[index];
    if (char === '(' || char === '[') depth += 1;
    else if (char === ')' || char === ']') depth -= 1;
    else if (char === ',' && depth === 0) {
      parts.push(text.slice(start, index).trim());
      start = index + 1;
    }
  }
  const last = text.slice(start).trim();
  return last === '' && parts.length === 0 ? [] : [...parts, last];
}

function parseStatement(line: string): Statement {
  if (line === 'EXIT WHILE') return { kind: 'exit' };
  if (line === 'RETURN') return { kind: 'return' };
  let match = /^(\w+) AS (U8|U16|U32)$/.exec(line);
  if (match) return { kind: 'local', name: match[1], type: match[2] };
  match = /^(\w+)(?:\[(.+)\])? = (.+)$/.exec(line);
  if (match) return { kind: 'assign', target: match[1], index: match[2] ?? null, value: match[3] };
  match = /^([\w.]+)(?: (.*))?$/.exec(line);
  if (match) return { kind: 'call', name: match[1], args: splitTopLevel(match[2] ?? '') };
  throw new Error(`Cannot read the statement "${line}"`);
}

/** Statements from `lines[at]` up to one of `ends`; returns them and where it stopped. */
function parseBlock(lines: string[], at: number, ends: RegExp): { body: Statement[]; next: number } {
  const body: Statement[] = [];
  let index = at;
  while (index < lines.length && !ends.test(lines[index])) {
    const line = lines[index];
    const oneLineIf = /^IF (.+) THEN (.+)$/.exec(line);
    if (oneLineIf) {
      body.push({ kind: 'if', branches: [{ test: oneLineIf[1], body: [parseStatement(oneLineIf[2])] }] });
      index += 1;
    } else if (/^IF (.+) THEN$/.test(line)) {
      const branches: { test: string | null; body: Statement[] }[] = [];
      let test: string | null = /^IF (.+) THEN$/.exec(line)![1];
      index += 1;
      for (;;) {
        const block = parseBlock(lines, index, /^(ELIF .+ THEN|ELSE|ENDIF)$/);
        branches.push({ test, body: block.body });
        const stop = lines[block.next];
        index = block.next + 1;
        if (stop === 'ENDIF') break;
        if (stop === undefined) throw new Error('IF without ENDIF');
        test = stop === 'ELSE' ? null : /^ELIF (.+) THEN$/.exec(stop)![1];
      }
      body.push({ kind: 'if', branches });
    } else if (/^FOR (\w+) = (.+) TO (.+)$/.test(line)) {
      const [, name, from, to] = /^FOR (\w+) = (.+) TO (.+)$/.exec(line)!;
      const block = parseBlock(lines, index + 1, /^NEXT\b/);
      if (lines[block.next] !== `NEXT ${name}` && lines[block.next] !== 'NEXT') throw new Error(`FOR ${name} without NEXT`);
      body.push({ kind: 'for', name, from, to, body: block.body });
      index = block.next + 1;
    } else if (line.startsWith('WHILE ')) {
      const block = parseBlock(lines, index + 1, /^ENDWHILE$/);
      body.push({ kind: 'while', test: line.slice(6), body: block.body });
      index = block.next + 1;
    } else {
      body.push(parseStatement(line));
      index += 1;
    }
  }
  return { body, next: index };
}

export class BasicModel {
  readonly tables = new Map<string, number[]>();
  private readonly constants = new Map<string, number>();
  private readonly globals = new Map<string, Variable>();
  private readonly procedures = new Map<string, Procedure>();
  private frames: Map<string, Variable>[] = [];

  constructor(
    text: string,
    private readonly runtime: BasicRuntime,
  ) {
    const lines = text
      .split('\n')
      .map((line) => line.trim())
      .filter((line) => line !== '' && !line.startsWith("'"));
    for (let index = 0; index < lines.length; index += 1) {
      const line = lines[index];
      // Directives such as @INCLUDE_FILE belong to the compiler; the runtime answers their names.
      if (line.startsWith('@')) continue;
      let match = /^CONST (\w+)\((\d+)\) AS (U8|U16|U32) =$/.exec(line);
      if (match) {
        let values = '';
        do values += ` ${lines[++index]}`;
        while (values.trimEnd().endsWith(','));
        const items = splitTopLevel(values).map((item) => this.evaluate(item));
        if (items.length !== Number(match[2]) + 1) {
          throw new Error(`${match[1]} declares ${match[2]} as its last index but holds ${items.length} values`);
        }
        items.forEach((value) => this.check(value, match![3], match![1]));
        this.tables.set(match[1], items);
        continue;
      }
      match = /^CONST (\w+)(?: AS (U8|U16|U32))? = (.+)$/.exec(line);
      if (match) {
        this.constants.set(match[1], this.check(this.evaluate(match[3]), match[2] ?? 'U32', match[1]));
        continue;
      }
      match = /^DIM (\w+)\[(\d+)\] AS (U8|U16|U32)$/.exec(line);
      if (match) {
        this.globals.set(match[1], { type: match[3], values: new Array(Number(match[2]) + 1).fill(0) });
        continue;
      }
      match = /^(\w+) AS (U8|U16|U32|ADDR)(?: = (.+))?$/.exec(line);
      if (match) {
        this.globals.set(match[1], { type: match[2], values: [match[3] === undefined ? 0 : this.evaluate(match[3])] });
        continue;
      }
      match = /^PROC (\w+)(?:\((.*)\))?$/.exec(line);
      if (match) {
        const params = splitTopLevel(match[2] ?? '').map((param) => {
          const [name, type] = param.split(' AS ');
          return { name, type };
        });
        const block = parseBlock(lines, index + 1, /^ENDPROC$/);
        if (lines[block.next] !== 'ENDPROC') throw new Error(`PROC ${match[1]} has no ENDPROC`);
        this.procedures.set(match[1], { params, body: block.body });
        index = block.next;
        continue;
      }
      throw new Error(`Cannot read the line "${line}"`);
    }
  }

  /** Runs one of the text's procedures. */
  run(name: string, ...args: number[]): void {
    const procedure = this.procedures.get(name);
    if (!procedure) throw new Error(`No PROC ${name}`);
    const frame = new Map<string, Variable>();
    procedure.params.forEach((param, index) => frame.set(param.name, { type: param.type, values: [this.check(args[index] ?? 0, param.type, param.name)] }));
    this.frames.push(frame);
    try {
      this.execute(procedure.body);
    } catch (signal) {
      if (!(signal instanceof Return)) throw signal;
    } finally {
      this.frames.pop();
    }
  }

  /** A variable's value (element 0 of an array unless `index` is given). */
  value(name: string, index = 0): number {
    const variable = this.variable(name);
    if (!variable) throw new Error(`No variable ${name}`);
    return variable.values[index];
  }

  private variable(name: string): Variable | undefined {
    return this.frames.at(-1)?.get(name) ?? this.globals.get(name);
  }

  private check(value: number, type: string, name: string): number {
    const limit = LIMITS[type];
    if (!Number.isInteger(value) || value < 0 || value > limit) throw new Error(`${name} cannot hold ${value} as ${type}`);
    return value;
  }

  private execute(body: Statement[]): void {
    for (const statement of body) {
      switch (statement.kind) {
        case 'exit':
          throw new ExitWhile();
        case 'return':
          throw new Return();
        case 'local':
          this.frames.at(-1)!.set(statement.name, { type: statement.type, values: [0] });
          break;
        case 'assign': {
          const variable = this.variable(statement.target);
          if (!variable) throw new Error(`No variable ${statement.target}`);
          const index = statement.index === null ? 0 : this.evaluate(statement.index);
          if (index >= variable.values.length) throw new Error(`${statement.target}[${index}] is past its end`);
          variable.values[index] = this.check(this.evaluate(statement.value), variable.type, statement.target);
          break;
        }
        case 'call': {
          const args = statement.args.map((arg) => this.evaluate(arg));
          if (this.procedures.has(statement.name)) this.run(statement.name, ...args);
          else this.runtime.call(statement.name, args);
          break;
        }
        case 'if': {
          const branch = statement.branches.find((candidate) => candidate.test === null || this.evaluate(candidate.test) !== 0);
          if (branch) this.execute(branch.body);
          break;
        }
        case 'for': {
          const variable = this.variable(statement.name);
          if (!variable) throw new Error(`No variable ${statement.name}`);
          const last = this.evaluate(statement.to);
          for (let value = this.evaluate(statement.from); value <= last; value += 1) {
            variable.values[0] = this.check(value, variable.type, statement.name);
            this.execute(statement.body);
          }
          break;
        }
        case 'while':
          try {
            while (this.evaluate(statement.test) !== 0) this.execute(statement.body);
          } catch (signal) {
            if (!(signal instanceof ExitWhile)) throw signal;
          }
          break;
      }
    }
  }

  /** An expression of names, numbers ($hex too), + - * / (whole numbers), comparisons, calls and indexes. */
  evaluate(text: string): number {
    const tokens = text.match(/\$[0-9A-Fa-f]+|\d+|[\w.]+|<>|<=|>=|[-+*/=<>()[\],]/g) ?? [];
    let at = 0;
    const peek = () => tokens[at];
    const take = (expected?: string) => {
      const token = tokens[at++];
      if (expected !== undefined && token !== expected) throw new Error(`Expected "${expected}" in "${text}"`);
      return token;
    };
    const primary = (): number => {
      const token = take();
      if (token === '(') {
        const value = comparison();
        take(')');
        return value;
      }
      if (token === '-') return -primary();
      if (/^\d+$/.test(token)) return Number(token);
      if (token.startsWith('$')) return parseInt(token.slice(1), 16);
      if (peek() === '(' || peek() === '[') {
        const close = take() === '(' ? ')' : ']';
        const args: number[] = [];
        while (peek() !== close) {
          args.push(comparison());
          if (peek() === ',') take();
        }
        take(close);
        return this.apply(token, args);
      }
      const variable = this.variable(token);
      if (variable) return variable.values[0];
      const constant = this.constants.get(token) ?? this.runtime.constant(token);
      if (constant === undefined) throw new Error(`Unknown name ${token} in "${text}"`);
      return constant;
    };
    const product = (): number => {
      let value = primary();
      while (peek() === '*' || peek() === '/') value = take() === '*' ? value * primary() : Math.trunc(value / primary());
      return value;
    };
    const sum = (): number => {
      let value = product();
      while (peek() === '+' || peek() === '-') value = take() === '+' ? value + product() : value - product();
      return value;
    };
    const comparison = (): number => {
      const left = sum();
      const operator = peek();
      if (!['=', '<>', '<', '>', '<=', '>='].includes(operator)) return left;
      take();
      const right = sum();
      const results: Record<string, boolean> = { '=': left === right, '<>': left !== right, '<': left < right, '>': left > right, '<=': left <= right, '>=': left >= right };
      return results[operator] ? 1 : 0;
    };
    const value = comparison();
    if (at !== tokens.length) throw new Error(`Cannot read "${text}"`);
    return value;
  }

  private apply(name: string, args: number[]): number {
    if (name === 'U8' || name === 'U16') return this.check(args[0], name, `${name}(…)`);
    const table = this.tables.get(name) ?? this.variable(name)?.values;
    if (table) {
      if (args[0] >= table.length) throw new Error(`${name}(${args[0]}) is past its end`);
      return table[args[0]];
    }
    const result = this.runtime.call(name, args);
    if (typeof result !== 'number') throw new Error(`${name} gives no value`);
    return result;
  }
}

/** MIDI numbers of the note constants: NOTE_C4 is 60, NOTE_FS3 is 54. */
export function noteConstant(name: string): number | undefined {
  const match = /^NOTE_([A-G])(S?)(\d)$/.exec(name);
  if (!match) return undefined;
  const semitones: Record<string, number> = { C: 0, D: 2, E: 4, F: 5, G: 7, A: 9, B: 11 };
  return (Number(match[3]) + 1) * 12 + semitones[match[1]] + (match[2] ? 1 : 0);
}

/** The note constant's name again, for logs. */
export function noteConstantName(midi: number): string {
  const letters = ['C', 'CS', 'D', 'DS', 'E', 'F', 'FS', 'G', 'GS', 'A', 'AS', 'B'];
  return `NOTE_${letters[midi % 12]}${Math.floor(midi / 12) - 1}`;
}
