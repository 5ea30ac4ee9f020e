// Instructions a second of the 6502 that runs .sid players. Usage, from ui/:
//   npx esbuild ../bench/mos6502-bench.ts --bundle --platform=node --format=esm \
//     --outfile=/tmp/mos6502-bench.mjs && node /tmp/mos6502-bench.mjs
import { Mos6502 } from '../ui/music/import/mos6502';

// A player-like inner loop: indexed loads and stores, arithmetic, a SID-register write and a
// counted branch. Per pass of the inner loop: LDA abs,X; CLC; ADC #1; STA abs,X; STA $D400; EOR zp;
// INX; BNE = 8 instructions, 256 passes per outer round, plus DEY and BNE.
const program = [
  0xa0, 0x00, // LDY #0
  0xa2, 0x00, // outer: LDX #0
  0xbd, 0x00, 0x20, // inner: LDA $2000,X
  0x18, // CLC
  0x69, 0x01, // ADC #1
  0x9d, 0x00, 0x20, // STA $2000,X
  0x8d, 0x00, 0xd4, // STA $D400
  0x45, 0x10, // EOR $10
  0xe8, // INX
  0xd0, 0xef, // BNE inner
  0x88, // DEY
  0xd0, 0xea, // BNE outer
  0x60, // RTS
];
const instructionsPerCall = 256 * (1 + 256 * 8 + 2) + 2;

const cpu = new Mos6502();
cpu.load(Uint8Array.from(program), 0x1000);
let ioWrites = 0;
cpu.onIoWrite = () => {
  ioWrites += 1;
};
const calls = 40;
for (let warm = 0; warm < 3; warm++) cpu.call(0x1000, 1e9, 0, 0, 0);
const start = performance.now();
for (let i = 0; i < calls; i++) {
  if (!cpu.call(0x1000, 1e9, 0, 0, 0)) throw new Error('the bench program did not return');
}
const seconds = (performance.now() - start) / 1000;
const millions = (instructionsPerCall * calls) / seconds / 1e6;
console.log(`${((instructionsPerCall * calls) / 1e6).toFixed(1)} M instructions in ${seconds.toFixed(3)} s: ${millions.toFixed(1)} M instructions/s (${ioWrites} I/O writes)`);
