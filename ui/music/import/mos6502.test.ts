import { describe, expect, it } from 'vitest';
import { Mos6502 } from './mos6502';

const BUDGET = 100_000;
const HALTING = [0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xb2, 0xd2, 0xf2];

/** A machine with `code` at $1000 as its loaded image, ready to call. */
function machine(code: number[], address = 0x1000): Mos6502 {
  const cpu = new Mos6502();
  cpu.load(Uint8Array.from(code), address);
  return cpu;
}

function run(code: number[], setup?: (cpu: Mos6502) => void): Mos6502 {
  const cpu = machine([...code, 0x60]);
  setup?.(cpu);
  expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(true);
  return cpu;
}

describe('6502 arithmetic', () => {
  it.each([
    // SED, CLC, LDA #a, ADC #b
    ['decimal 09 + 01', [0xf8, 0x18, 0xa9, 0x09, 0x69, 0x01], 0x10, 0],
    ['decimal 99 + 01 carries', [0xf8, 0x18, 0xa9, 0x99, 0x69, 0x01], 0x00, 1],
    ['decimal 58 + 46', [0xf8, 0x18, 0xa9, 0x58, 0x69, 0x46], 0x04, 1],
    ['binary 7f + 01', [0xd8, 0x18, 0xa9, 0x7f, 0x69, 0x01], 0x80, 0],
    // SED, SEC, LDA #a, SBC #b
    ['decimal 10 - 01', [0xf8, 0x38, 0xa9, 0x10, 0xe9, 0x01], 0x09, 1],
    ['decimal 00 - 01 borrows', [0xf8, 0x38, 0xa9, 0x00, 0xe9, 0x01], 0x99, 0],
    ['decimal 46 - 12', [0xf8, 0x38, 0xa9, 0x46, 0xe9, 0x12], 0x34, 1],
    ['undocumented SBC $EB', [0xd8, 0x38, 0xa9, 0x05, 0xeb, 0x03], 0x02, 1],
  ])('%s', (_name, code, a, carry) => {
    const cpu = run(code);
    expect(cpu.a).toBe(a);
    expect(cpu.status & 1).toBe(carry);
  });

  it('sets overflow on a signed binary overflow', () => {
    const cpu = run([0xd8, 0x18, 0xa9, 0x7f, 0x69, 0x01]);
    expect(cpu.status & 0x40).toBe(0x40);
    expect(cpu.status & 0x80).toBe(0x80);
  });
});

describe('6502 addressing quirks', () => {
  it('JMP ($10FF) takes its high byte from $1000, not $1100', () => {
    const cpu = machine([]);
    // $2000: JMP ($10FF); pointer low at $10FF = $00, high at $1000 = $30 (wrapped), $1100 = $40.
    cpu.memory.set([0x6c, 0xff, 0x10], 0x2000);
    cpu.memory[0x10ff] = 0x00;
    cpu.memory[0x1000] = 0x30;
    cpu.memory[0x1100] = 0x40;
    cpu.memory[0x3000] = 0x60;
    cpu.memory[0x4000] = 0x02;
    expect(cpu.call(0x2000, BUDGET, 0, 0, 0)).toBe(true);
  });

  it('($FF,X) and (zp),Y read their pointer inside the zero page', () => {
    const cpu = run([0xa2, 0x00, 0xa1, 0xff, 0xaa, 0xa0, 0x01, 0xb1, 0xff], (m) => {
      m.memory[0xff] = 0x00; // pointer low
      m.memory[0x00] = 0x50; // pointer high wraps to $00
      m.memory[0x5000] = 0x42;
      m.memory[0x5001] = 0x43;
    });
    expect(cpu.x).toBe(0x42);
    expect(cpu.a).toBe(0x43);
  });

  it('zero-page indexing wraps', () => {
    const cpu = run([0xa2, 0x10, 0xb5, 0xf8], (m) => {
      m.memory[0x08] = 0x77;
    });
    expect(cpu.a).toBe(0x77);
  });
});

describe('6502 undocumented opcodes', () => {
  it.each([
    ['LAX zp loads A and X', [0xa7, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x81; }, { a: 0x81, x: 0x81 }],
    ['DCP decrements and compares', [0xa9, 0x05, 0xc7, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x06; }, { a: 0x05, mem: 0x05, carry: 1, zero: 1 }],
    ['ISC increments and subtracts', [0x38, 0xa9, 0x10, 0xe7, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x04; }, { a: 0x0b, mem: 0x05 }],
    ['SLO shifts and ORs', [0xa9, 0x01, 0x07, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x81; }, { a: 0x03, mem: 0x02, carry: 1 }],
    ['SRE shifts right and EORs', [0xa9, 0xff, 0x47, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x02; }, { a: 0xfe, mem: 0x01 }],
    ['RLA rotates and ANDs', [0x38, 0xa9, 0x0f, 0x27, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x04; }, { a: 0x09, mem: 0x09 }],
    ['RRA rotates right and adds', [0x18, 0xd8, 0xa9, 0x01, 0x67, 0x20], (m: Mos6502) => { m.memory[0x20] = 0x04; }, { a: 0x03, mem: 0x02 }],
    ['SAX stores A AND X', [0xa9, 0xf0, 0xa2, 0x3c, 0x87, 0x20], undefined, { mem: 0x30 }],
    ['ARR in binary mode', [0xd8, 0x38, 0xa9, 0xff, 0x6b, 0xf0], undefined, { a: 0xf8, carry: 1 }],
    ['SBX subtracts from A AND X', [0xa9, 0x0f, 0xa2, 0xff, 0xcb, 0x05], undefined, { x: 0x0a, carry: 1 }],
    ['ANC copies N into C', [0xa9, 0x80, 0x0b, 0xff], undefined, { a: 0x80, carry: 1 }],
    ['ALR ANDs and shifts', [0xa9, 0xff, 0x4b, 0x03], undefined, { a: 0x01, carry: 1 }],
    ['LAS loads memory AND S', [0xa0, 0x00, 0xbb, 0x20, 0x00], (m: Mos6502) => { m.memory[0x20] = 0xf3; }, { a: 0xf3, x: 0xf3 }],
  ] as [string, number[], ((m: Mos6502) => void) | undefined, Record<string, number>][])('%s', (_name, code, setup, expected) => {
    const cpu = run(code, setup);
    const actual: Record<string, number> = { a: cpu.a, x: cpu.x, mem: cpu.memory[0x20], carry: cpu.status & 1, zero: (cpu.status >> 1) & 1 };
    expect(Object.fromEntries(Object.keys(expected).map((key) => [key, actual[key]]))).toEqual(expected);
  });

  it('runs every opcode but ANE, BRK and the halting ones without stopping', () => {
    for (let opcode = 0; opcode < 256; opcode++) {
      const cpu = machine([opcode, 0x00, 0x20, 0xea, 0xea]);
      cpu.pc = 0x1000;
      cpu.step();
      const stops = opcode === 0x8b || opcode === 0x00 || HALTING.includes(opcode);
      expect(cpu.stop !== null, `opcode $${opcode.toString(16)}`).toBe(stops);
    }
  });
});

describe('6502 stops', () => {
  it('$8B stops as an unknown opcode with its address', () => {
    const cpu = machine([0xea, 0x8b]);
    expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(false);
    expect(cpu.stop).toEqual({ reason: 'unknown-opcode', detail: 'opcode $8b at $1001' });
  });

  it.each([0x00, ...HALTING])('opcode $%s stops as a break', (opcode) => {
    const cpu = machine([opcode]);
    expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(false);
    expect(cpu.stop).toEqual({ reason: 'brk', detail: `opcode $${opcode.toString(16).padStart(2, '0')} at $1000` });
  });

  it('a call that spends its budget fails without a stop', () => {
    const cpu = machine([0x4c, 0x00, 0x10]);
    expect(cpu.call(0x1000, 1000, 0, 0, 0)).toBe(false);
    expect(cpu.stop).toBeNull();
    expect(cpu.cycles).toBeGreaterThanOrEqual(1000);
  });
});

describe('6502 calls, ROM and I/O', () => {
  it('passes A, X and Y in and returns through address 1', () => {
    const cpu = run([0x8d, 0x00, 0x20, 0x8e, 0x01, 0x20, 0x8c, 0x02, 0x20]);
    expect(cpu.sp).toBe(253);
    const again = machine([0x8d, 0x00, 0x20, 0x8e, 0x01, 0x20, 0x8c, 0x02, 0x20, 0x60]);
    again.call(0x1000, BUDGET, 1, 2, 3);
    expect([...again.memory.subarray(0x2000, 0x2003)]).toEqual([1, 2, 3]);
  });

  it('skips a KERNAL routine called with JSR and records it', () => {
    const cpu = run([0x20, 0xd2, 0xff, 0xa9, 0x07]);
    expect(cpu.a).toBe(7);
    expect(cpu.romCalls).toEqual([0xffd2]);
  });

  it('a jump into the interrupt exit returns from the call', () => {
    const cpu = machine([0xa9, 0x05, 0x4c, 0x31, 0xea]);
    expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(true);
    expect(cpu.a).toBe(5);
    expect(cpu.romCalls).toEqual([]);
  });

  it('code the tune wrote under a banked-out KERNAL runs', () => {
    // LDA #$35, STA $01 (KERNAL out), then copy an RTS-returning routine to $E000 and call it.
    const cpu = machine([0xa9, 0x35, 0x85, 0x01, 0xa9, 0xa2, 0x8d, 0x00, 0xe0, 0xa9, 0x09, 0x8d, 0x01, 0xe0,
      0xa9, 0x60, 0x8d, 0x02, 0xe0, 0x20, 0x00, 0xe0, 0x60]);
    expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(true);
    expect(cpu.x).toBe(9);
    expect(cpu.romCalls).toEqual([]);
  });

  it('the 257th skipped ROM call of one call stops the machine', () => {
    // loop: JSR $FFD2; DEX; BNE loop; DEY; BNE loop (far more than 256 calls)
    const cpu = machine([0xa0, 0x02, 0x20, 0xd2, 0xff, 0xca, 0xd0, 0xfa, 0x88, 0xd0, 0xf7, 0x60]);
    expect(cpu.call(0x1000, 1_000_000, 0, 0, 0)).toBe(false);
    expect(cpu.stop).toEqual({ reason: 'rom', detail: '$1005' });
    expect(cpu.romCalls).toHaveLength(257);
  });

  it('reads the raster line from $D012 and reports I/O writes', () => {
    const writes: [number, number][] = [];
    const cpu = machine([0xad, 0x12, 0xd0, 0x8d, 0x04, 0xd4, 0x60]);
    cpu.onIoWrite = (address, value) => writes.push([address, value]);
    cpu.cycles = 63 * 100;
    expect(cpu.call(0x1000, BUDGET, 0, 0, 0)).toBe(true);
    expect(writes).toEqual([[0xd404, 100]]);
    expect(cpu.written[0xd404]).toBe(1);
  });
});
