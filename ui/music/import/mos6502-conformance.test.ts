// The public 6502 conformance programs run to their end on the CPU the .sid import uses: Klaus
// Dormann's functional test (every documented opcode, flag and addressing mode, decimal mode
// included) and Bruce Clark's decimal-mode test (A, N, V, Z and C of every ADC and SBC).
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Mos6502 } from './mos6502';

const FIXTURES = resolve(__dirname, '../../../../shared/fixtures/6502');

/** Loads a program, runs it until an instruction jumps to itself, and answers where it stopped. */
function runToTrap(file: string, load: number, start: number, limit: number): { cpu: Mos6502; trap: number; steps: number } {
  const cpu = new Mos6502();
  cpu.breakInterrupts = true;
  const image = readFileSync(resolve(FIXTURES, file));
  cpu.memory.set(image.subarray(0, 0x10000 - load), load);
  cpu.pc = start;
  for (let steps = 0; steps < limit; steps++) {
    const pc = cpu.pc;
    cpu.step();
    if (cpu.stop !== null) throw new Error(`stopped at $${pc.toString(16)}: ${cpu.stop.detail}`);
    if (cpu.pc === pc) return { cpu, trap: pc, steps };
  }
  throw new Error(`no trap within ${limit} instructions (at $${cpu.pc.toString(16)})`);
}

describe('6502 conformance programs', () => {
  it("passes Klaus Dormann's functional test", () => {
    const { trap, steps } = runToTrap('6502_functional_test.bin', 0, 0x0400, 40_000_000);
    expect(trap.toString(16)).toBe('3469');
    expect(steps).toBeGreaterThan(30_000_000);
  }, 120_000);

  it("passes Bruce Clark's decimal-mode test", () => {
    const { cpu, trap } = runToTrap('decimal.bin', 0x0200, 0x0200, 25_000_000);
    expect(trap.toString(16)).toBe('24b');
    expect(cpu.memory[0x0b]).toBe(0);
  }, 120_000);
});
