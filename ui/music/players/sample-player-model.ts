// A model of the Amiga sample player's procedures, run against the tables it reads out of a
// generated include: every sound call and volume-register write, tick by tick. The golden
// register logs come from here, so it follows the include's statements one for one, with the
// same 8- and 16-bit truncation.

export interface PlayerTables {
  constants: Map<string, number>;
  tables: Map<string, (number | string)[]>;
}

/** The constants and table blocks of a generated include. */
export function readPlayerTables(text: string): PlayerTables {
  const constants = new Map<string, number>();
  const tables = new Map<string, (number | string)[]>();
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const scalar = /^CONST (\w+) AS \w+ = (\S+)$/.exec(lines[i]);
    if (scalar) {
      constants.set(scalar[1], Number(scalar[2]));
      continue;
    }
    const block = /^CONST (\w+)\((\d+)\) AS \w+ =$/.exec(lines[i]);
    if (!block) continue;
    const values: (number | string)[] = [];
    while (i + 1 < lines.length && lines[i + 1].startsWith('    ')) {
      const line = lines[++i].trim();
      for (const value of line.replace(/,$/, '').split(', ')) values.push(/^\d+$/.test(value) ? Number(value) : value);
      if (!line.endsWith(',')) break;
    }
    if (values.length !== Number(block[2]) + 1) throw new Error(`${block[1]} declares ${Number(block[2]) + 1} values and holds ${values.length}`);
    tables.set(block[1], values);
  }
  return { constants, tables };
}

const u8 = (value: number) => value & 0xff;
const u16 = (value: number) => value & 0xffff;

export class SamplePlayerModel {
  private readonly c: Map<string, number>;
  private readonly t: Map<string, (number | string)[]>;
  /** What the current tick did, in order. */
  private writes: string[] = [];
  readonly log: string[] = [];
  private ticks = 0;
  volume = 64;
  private row = 0;
  private units = 0;
  private last = 0;
  private playing = 0;
  private cursor = 0;
  private bufferOk = 0;
  private readonly level = [0, 0, 0, 0];
  private readonly sample = [0, 0, 0, 0];
  private readonly frames = [0, 0, 0, 0];
  private readonly active = [0, 0, 0, 0];
  private readonly env = [0, 0, 0, 0];
  private readonly stage = [0, 0, 0, 0];
  private readonly releasing = [0, 0, 0, 0];
  private readonly up = [0, 0, 0, 0];
  private readonly envLevel = [0, 0, 0, 0];
  private readonly step = [0, 0, 0, 0];
  private readonly target = [0, 0, 0, 0];
  private readonly envFrames = [0, 0, 0, 0];

  /** `chipRam` answers the chip-RAM request: false makes it fail. */
  constructor(
    text: string,
    private readonly chipRam = true,
  ) {
    const { constants, tables } = readPlayerTables(text);
    this.c = constants;
    this.t = tables;
  }

  private num(table: string, index: number): number {
    const value = this.t.get(table)?.[index];
    if (typeof value !== 'number') throw new Error(`${table}(${index}) is ${String(value)}`);
    return value;
  }

  private value(table: string, index: number): number | string {
    const values = this.t.get(table)!;
    if (index < 0 || index >= values.length) throw new Error(`${table}(${index}) is past the table's end`);
    return values[index];
  }

  private silence(v: number): void {
    this.writes.push(`off ${v}`);
    this.frames[v] = 0;
    this.active[v] = 0;
  }

  private levelVoice(v: number): void {
    if (this.active[v] !== 1) return;
    let l = u8(Math.floor(this.envLevel[v] / 256));
    l = u8(Math.floor((l * this.level[v]) / 64));
    this.writes.push(`vol ${v}=${u8(Math.floor((l * this.volume) / 64))}`);
  }

  private segment(v: number, s: number): void {
    this.stage[v] = s;
    const i = u8(this.env[v] * 4 + s - 1);
    const t = u16(this.num('MUSIC_ENV_LEVELS', i) * 256);
    const f = this.num('MUSIC_ENV_RATES', i);
    this.target[v] = t;
    this.envFrames[v] = f;
    let d: number;
    if (t >= this.envLevel[v]) {
      this.up[v] = 1;
      d = u16(t - this.envLevel[v]);
    } else {
      this.up[v] = 0;
      d = u16(this.envLevel[v] - t);
    }
    if (f === 0) {
      this.envLevel[v] = t;
      this.step[v] = 0;
      this.envFrames[v] = 1;
    } else this.step[v] = u16(Math.floor(d / f));
    this.levelVoice(v);
  }

  private envStart(v: number, e: number): void {
    this.active[v] = 1;
    this.env[v] = e;
    this.releasing[v] = 0;
    this.stage[v] = 0;
    this.envFrames[v] = 0;
    this.envLevel[v] = 0;
    this.segment(v, 1);
  }

  private advance(v: number): void {
    this.envLevel[v] = this.target[v];
    this.levelVoice(v);
    const e = this.env[v];
    const s = this.stage[v];
    if (this.num('MUSIC_ENV_HOLD', e) === u8(s - 1)) this.stage[v] = 0;
    else if (s >= 4) {
      if (this.releasing[v] === 1) this.silence(v);
      else this.stage[v] = 0;
    } else this.segment(v, u8(s + 1));
  }

  private release(v: number): void {
    if (this.active[v] === 0) return;
    const h = this.num('MUSIC_ENV_HOLD', this.env[v]);
    if (h >= 3) this.silence(v);
    else {
      this.releasing[v] = 1;
      this.segment(v, u8(h + 2));
    }
  }

  private envTick(): void {
    for (let v = 0; v <= 3; v++) {
      if (this.active[v] !== 1 || this.envFrames[v] === 0) continue;
      let c = this.envLevel[v];
      if (this.up[v] === 1) {
        c = u16(c + this.step[v]);
        if (c >= this.target[v]) c = this.target[v];
      } else if (c <= this.step[v]) c = this.target[v];
      else {
        c = u16(c - this.step[v]);
        if (c <= this.target[v]) c = this.target[v];
      }
      this.envLevel[v] = c;
      this.levelVoice(v);
      this.envFrames[v] = u16(this.envFrames[v] - 1);
      if (this.envFrames[v] === 0) this.advance(v);
    }
  }

  /** Sets the master level as MUSIC_SET_VOLUME does. */
  setVolume(volume: number): void {
    this.volume = Math.min(64, volume);
    for (let v = 0; v <= 3; v++) this.levelVoice(v);
    this.flush('volume');
  }

  private loadBank(): void {
    const bytes = this.c.get('MUSIC_BANK_BYTES')!;
    if (bytes === 0) this.bufferOk = 0;
    else {
      this.writes.push(`chip ${bytes}${this.chipRam ? '' : ' refused'}`);
      this.bufferOk = this.chipRam ? 1 : 0;
    }
  }

  init(): void {
    this.writes.push('all off');
    this.loadBank();
    this.row = 0;
    this.units = 0;
    this.last = this.ticks;
    this.cursor = 0;
    this.playing = 1;
    for (let v = 0; v <= 3; v++) this.silence(v);
    this.flush('init');
  }

  private stop(): void {
    this.writes.push('all off');
    for (let v = 0; v <= 3; v++) this.silence(v);
    this.playing = 0;
  }

  private decay(): void {
    for (let v = 0; v <= 3; v++) {
      if (this.frames[v] > 0) {
        this.frames[v] = u16(this.frames[v] - 1);
        if (this.frames[v] === 0) this.silence(v);
      }
    }
  }

  private apply(): void {
    const count = this.c.get('MUSIC_EVENT_COUNT')!;
    while (this.cursor < count) {
      const row = this.num('MUSIC_EVENT_ROWS', this.cursor);
      if (row > this.row) break;
      if (row === this.row) {
        const v = this.num('MUSIC_EVENT_VOICES', this.cursor);
        const k = this.num('MUSIC_EVENT_KINDS', this.cursor);
        if (k === 0) {
          const s = this.num('MUSIC_EVENT_SAMPLES', this.cursor);
          this.level[v] = this.num('MUSIC_EVENT_LEVELS', this.cursor);
          this.sample[v] = s;
          this.frames[v] = this.num('MUSIC_EVENT_FRAMES', this.cursor);
          const scaled = u8(Math.floor((this.level[v] * this.volume) / 64));
          if (s === 0) this.writes.push(`square ${v} ${String(this.value('MUSIC_EVENT_NOTES', this.cursor))} level ${scaled}`);
          else if (this.bufferOk === 1) {
            const start = this.value('MUSIC_SAMPLE_START', s - 1);
            const bytes = this.value('MUSIC_SAMPLE_BYTES', s - 1);
            this.writes.push(`sample ${v} bank+${start} bytes ${bytes} period ${this.num('MUSIC_EVENT_PERIODS', this.cursor)} level ${scaled}`);
          }
          this.envStart(v, this.num('MUSIC_EVENT_ENVS', this.cursor));
        } else this.release(v);
      }
      this.cursor++;
    }
  }

  private tickOnce(): void {
    if (this.units === 0) this.apply();
    this.envTick();
    this.decay();
    this.units++;
    if (this.units >= this.c.get('MUSIC_SPEED')!) {
      this.units = 0;
      this.row++;
      if (this.row >= this.c.get('MUSIC_ROWS')!) {
        if (this.c.get('MUSIC_LOOP') === 1) {
          this.writes.push('all off');
          for (let v = 0; v <= 3; v++) this.silence(v);
          this.row = 0;
          this.cursor = 0;
        } else this.stop();
      }
    }
  }

  /** One call of MUSIC_TICK after the runtime's TICKS clock moved by `elapsed`. */
  tick(elapsed = 1): void {
    this.ticks += elapsed;
    if (this.playing === 0) return;
    const now = this.ticks;
    while (now > this.last) {
      this.last++;
      this.tickOnce();
      this.flush(`t${this.last}`);
      if (this.playing === 0) return;
    }
  }

  private flush(label: string): void {
    this.log.push(`${label}: ${this.writes.join('; ')}`);
    this.writes = [];
  }

  /** The last value written to a voice's volume register in the log, or null. */
  static lastVolume(entry: string, voice: number): number | null {
    const matches = [...entry.matchAll(new RegExp(`vol ${voice}=(\\d+)`, 'g'))];
    return matches.length > 0 ? Number(matches[matches.length - 1][1]) : null;
  }
}
