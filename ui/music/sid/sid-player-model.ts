// A model of the exported tracker player that runs on the tables of its generated text: it
// reads the CONST tables, the INIT values, the guard's skip tests and which statements the
// text carries, then plays SIDM_TICK frame by frame and logs every SID call. Golden logs of
// it keep the player's behaviour in view, and its note starts and gate closes are checked
// against the preview's timeline. Pure.

export interface SidCall {
  frame: number;
  text: string;
}

interface SkipTest {
  voice: number;
  name: string;
  /** The voice variable test: offset added to VOICE and the variable's name. */
  voiceVariable?: { offset: number; name: string };
}

const U8 = (value: number) => value & 0xff;
const U16 = (value: number) => value & 0xffff;

/** The CONST tables and scalars of a generated player. */
export function readPlayerConstants(text: string): Map<string, number[]> {
  const constants = new Map<string, number[]>();
  for (const line of text.split('\n')) {
    const match = /^CONST (\w+)(?:\((\d+)\))? AS U(?:8|16) = (.*)$/.exec(line);
    if (!match) continue;
    const values = match[3] === '' ? [] : match[3].split(', ').map(Number);
    if (match[2] !== undefined && Number(match[2]) !== Math.max(0, values.length - 1)) {
      throw new Error(`${match[1]} declares ${match[2]} as its last index but holds ${values.length} entries`);
    }
    constants.set(match[1], values);
  }
  return constants;
}

function readSkipTests(text: string): SkipTest[] {
  const tests: SkipTest[] = [];
  const pattern = /IF VOICE = (\d) AND (\w+) <> 0(?: AND VOICE(?: ([+-]) (\d))? = (\w+))? THEN SIDM_SKIP\[VOICE\] = 1/g;
  for (const match of text.matchAll(pattern)) {
    const test: SkipTest = { voice: Number(match[1]), name: match[2] };
    if (match[5]) test.voiceVariable = { offset: match[3] ? (match[3] === '-' ? -1 : 1) * Number(match[4]) : 0, name: match[5] };
    tests.push(test);
  }
  return tests;
}

function scalar(text: string, pattern: RegExp): number {
  const match = pattern.exec(text);
  if (!match) throw new Error(`The player text lacks ${pattern}`);
  return Number(match[1]);
}

export class SidPlayerModel {
  readonly calls: SidCall[] = [];
  /** Values of the other include's variables that the guard reads. */
  readonly externals = new Map<string, number>();
  private readonly t: Map<string, number[]>;
  private readonly effects: boolean;
  private readonly arpeggio: boolean;
  private readonly wave: boolean;
  private readonly vibrato: boolean;
  private readonly skipTests: SkipTest[];
  private readonly guarded: boolean;
  private readonly initialCutoff: number;
  private readonly resonance: number;
  private readonly mode: number;
  private readonly volume: number;
  private frame = 0;
  private row = 0;
  private tickCount = 0;
  private phase = 0;
  private playing = 0;
  private cutoff = 0;
  private readonly note = [0, 0, 0];
  private readonly inst = [0, 0, 0];
  private readonly fx = [0, 0, 0];
  private readonly param = [0, 0, 0];
  private readonly arpStep = [0, 0, 0];
  private readonly waveIndex = [0, 0, 0];
  private readonly waveEnd = [0, 0, 0];
  private readonly waveTick = [0, 0, 0];
  private readonly gateOn = [0, 0, 0];
  private readonly vibPhase = [0, 0, 0];
  private readonly vibAge = [0, 0, 0];

  constructor(text: string) {
    this.t = readPlayerConstants(text);
    this.effects = this.t.has('SIDM_EFFECTS');
    this.arpeggio = this.t.has('SIDM_ARP');
    this.wave = this.t.has('SIDM_WAVE_STEP_TICK');
    this.vibrato = this.t.has('SIDM_VIB_AMP');
    this.skipTests = readSkipTests(text);
    this.guarded = text.includes('DIM SIDM_SKIP[2] AS U1');
    this.initialCutoff = scalar(text, /^\tSIDM_CUTOFF = (\d+)$/m);
    this.resonance = scalar(text, /^\tSID\.FILTER SIDM_CUTOFF, (\d+), FILTER_VOICES, \d+$/m);
    this.mode = scalar(text, /^\tSID\.FILTER SIDM_CUTOFF, \d+, FILTER_VOICES, (\d+)$/m);
    this.volume = scalar(text, /^\tSID\.MASTER_VOLUME (\d+)$/m);
  }

  private table(name: string): number[] {
    const values = this.t.get(name);
    if (!values) throw new Error(`The player text lacks ${name}`);
    return values;
  }

  private at(name: string, index: number): number {
    const values = this.table(name);
    if (index < 0 || index >= values.length) throw new Error(`${name}[${index}] is past the table's end`);
    return values[index];
  }

  private sid(text: string): void {
    this.calls.push({ frame: this.frame, text });
  }

  init(): void {
    this.sid('SID.ALL_OFF');
    this.sid(`SID.MASTER_VOLUME ${this.volume}`);
    this.sid(`SID.FILTER ${this.initialCutoff}, ${this.resonance}, 0, ${this.mode}`);
    this.cutoff = this.initialCutoff;
    this.row = 0;
    this.tickCount = 0;
    this.phase = 0;
    this.playing = 1;
  }

  private skipped(voice: number): boolean {
    if (!this.guarded) return false;
    return this.skipTests.some((test) => {
      if (test.voice !== voice || (this.externals.get(test.name) ?? 0) === 0) return false;
      return !test.voiceVariable || voice + test.voiceVariable.offset === (this.externals.get(test.voiceVariable.name) ?? 0);
    });
  }

  private startRow(): void {
    const rows = this.at('SIDM_ROWS', 0);
    let filterVoices = 0;
    let index = this.row;
    for (let voice = 0; voice < 3; voice += 1) {
      if (this.at('SIDM_VOICE_ENABLED', voice) === 0) {
        this.sid(`SID.GATE_OFF ${voice}`);
      } else if (!this.skipped(voice)) {
        const note = this.at('SIDM_NOTES', index);
        let inst = this.at('SIDM_INSTRUMENTS', index);
        if (note !== 255) this.inst[voice] = inst;
        inst = this.inst[voice];
        if (this.effects) {
          this.fx[voice] = this.at('SIDM_EFFECTS', index);
          this.param[voice] = this.at('SIDM_EFFECT_PARAMS', index);
        }
        if (this.at('SIDM_FILTERED', inst)) filterVoices |= 1 << voice;
        if (this.effects && this.fx[voice] === 5) this.cutoff = this.param[voice] * 8;
        if (note === 254) {
          this.sid(`SID.GATE_OFF ${voice}`);
          if (this.wave) {
            this.gateOn[voice] = 0;
            this.waveIndex[voice] = this.waveEnd[voice];
          }
        } else if (note !== 255) {
          this.note[voice] = note;
          if (this.wave) {
            this.waveTick[voice] = 0;
            this.waveIndex[voice] = this.at('SIDM_WAVE_FIRST', inst);
            this.waveEnd[voice] = U8(this.at('SIDM_WAVE_FIRST', inst) + this.at('SIDM_WAVE_COUNT', inst));
          }
          if (this.arpeggio) this.arpStep[voice] = 0;
          if (this.vibrato) {
            this.vibPhase[voice] = this.at('SIDM_VIB_PHASE0', inst);
            this.vibAge[voice] = 0;
          }
          this.sid(`SID.GATE_OFF ${voice}`);
          const adsr = ['SIDM_ATTACK', 'SIDM_DECAY', 'SIDM_SUSTAIN', 'SIDM_RELEASE'].map((name) => this.at(name, inst));
          this.sid(`SID.ADSR ${voice}, ${adsr.join(', ')}`);
          this.sid(`SID.PULSE_WIDTH ${voice}, ${this.at('SIDM_PULSE', inst)}`);
          this.sid(`SID.FREQ ${voice}, ${this.at('SIDM_FREQUENCIES', note)}`);
          this.sid(`SID.CTRL ${voice}, ${U8(this.at('SIDM_WAVE', inst) + 1)}`);
          if (this.wave) this.gateOn[voice] = 1;
        }
      }
      index = U16(index + rows);
    }
    this.sid(`SID.FILTER ${this.cutoff}, ${this.resonance}, ${filterVoices}, ${this.mode}`);
  }

  private arpeggioNote(voice: number, inst: number): number {
    let note = this.note[voice];
    const length = this.at('SIDM_ARP_LENGTH', inst);
    if (length > 1) {
      const raw = this.at('SIDM_ARP', U16(this.at('SIDM_ARP_FIRST', inst) + this.arpStep[voice]));
      note += raw - 24;
      this.arpStep[voice] = U8(this.arpStep[voice] + 1) >= length ? 0 : U8(this.arpStep[voice] + 1);
    }
    return note;
  }

  private modulate(): void {
    for (let voice = 0; voice < 3; voice += 1) {
      if (this.at('SIDM_VOICE_ENABLED', voice) === 0) {
        this.sid(`SID.GATE_OFF ${voice}`);
        continue;
      }
      if (this.skipped(voice)) continue;
      const inst = this.inst[voice];
      const fx = this.effects ? this.fx[voice] : 0;
      let noteI: number;
      if (fx === 1) {
        const param = this.param[voice];
        const offset = this.phase === 1 ? param >> 4 : this.phase === 2 ? param & 15 : 0;
        noteI = this.note[voice] + offset;
      } else {
        noteI = this.arpeggio ? this.arpeggioNote(voice, inst) : this.note[voice];
      }
      if (noteI >= 0 && noteI <= 127) {
        let freq = this.at('SIDM_FREQUENCIES', noteI);
        const add = (delta: number) => (freq <= 65535 - delta ? U16(freq + delta) : 65535);
        const sub = (delta: number) => (freq > delta ? U16(freq - delta) : freq);
        if (fx === 2) {
          const delta = U16((this.param[voice] >> 4) * 4);
          freq = this.tickCount & 1 ? add(delta) : sub(delta);
        }
        if (fx === 3) freq = add(U16(this.param[voice] * this.tickCount));
        if (fx === 4) freq = sub(U16(this.param[voice] * this.tickCount));
        if (this.vibrato && this.at('SIDM_VIB_AMP', inst) > 0) {
          if (this.vibAge[voice] >= this.at('SIDM_VIB_DELAY', inst)) {
            const step = this.vibPhase[voice] >> 3;
            const delta = U16(Math.floor((freq * (this.at('SIDM_VIB_MAG', step) * this.at('SIDM_VIB_AMP', inst))) / 16384));
            if (delta > 0) freq = this.at('SIDM_VIB_DOWN', step) === 1 ? sub(delta) : add(delta);
          }
          this.vibPhase[voice] = U8(this.vibPhase[voice] + this.at('SIDM_VIB_STEP', inst));
          this.vibAge[voice] = U8(this.vibAge[voice] + 1);
        }
        this.sid(`SID.FREQ ${voice}, ${freq}`);
      }
      let pw = this.at('SIDM_PULSE', inst);
      const depth = this.at('SIDM_PULSE_DEPTH', inst);
      if (depth > 0) {
        if (this.tickCount & 2) {
          if (pw > depth) pw = U16(pw - depth);
        } else {
          pw = pw <= 4095 - depth ? U16(pw + depth) : 4095;
        }
        this.sid(`SID.PULSE_WIDTH ${voice}, ${pw}`);
      }
      if (this.wave) {
        const step = this.waveIndex[voice];
        if (step < this.waveEnd[voice] && this.waveTick[voice] >= this.at('SIDM_WAVE_STEP_TICK', step)) {
          const control = this.at('SIDM_WAVE_STEP_WAVE', step);
          this.sid(`SID.CTRL ${voice}, ${this.gateOn[voice] === 1 ? U8(control + 1) : control}`);
          this.waveIndex[voice] = U8(step + 1);
        }
        this.waveTick[voice] = U8(this.waveTick[voice] + 1);
        if (this.tickCount >= this.at('SIDM_GATE_TICKS', inst)) {
          this.sid(`SID.GATE_OFF ${voice}`);
          this.gateOn[voice] = 0;
        }
      } else if (this.tickCount >= this.at('SIDM_GATE_TICKS', inst)) {
        this.sid(`SID.GATE_OFF ${voice}`);
      }
    }
  }

  /** One call of SIDM_TICK, at the next video frame. */
  tick(): void {
    if (this.playing !== 0) {
      if (this.tickCount === 0) this.startRow();
      this.modulate();
      this.tickCount = U8(this.tickCount + 1);
      this.phase = U8(this.phase + 1);
      if (this.phase >= 3) this.phase = 0;
      if (this.tickCount >= this.at('SIDM_SPEED', 0)) {
        this.tickCount = 0;
        this.phase = 0;
        this.row = U16(this.row + 1);
        if (this.row >= this.at('SIDM_ROWS', 0)) {
          if (this.at('SIDM_LOOP', 0)) {
            this.row = 0;
            this.cutoff = this.initialCutoff;
          } else {
            this.playing = 0;
            this.sid('SID.ALL_OFF');
          }
        }
      }
    }
    this.frame += 1;
  }
}

/** The SID calls of SIDM_INIT and then `frames` calls of SIDM_TICK, one line each: "frame: call". */
export function playerRegisterLog(text: string, frames: number): string {
  const model = new SidPlayerModel(text);
  model.init();
  for (let frame = 0; frame < frames; frame += 1) model.tick();
  return model.calls.map((call) => `${call.frame}: ${call.text}`).join('\n') + '\n';
}
