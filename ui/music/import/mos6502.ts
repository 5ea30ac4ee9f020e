// The 6502 that runs a .sid tune's own player: a flat 64 KB of RAM with a "written" mark per
// byte, the documented and undocumented NMOS opcodes, decimal-mode ADC and SBC, and the call
// rules a player needs (a call returns through address 1; a ROM routine the tune has no code
// for is skipped). Pure: no timers, no DOM. The capture in sid-capture.ts drives it.

export type CpuStopReason = 'unknown-opcode' | 'brk' | 'rom';

export interface CpuStop {
  reason: CpuStopReason;
  detail: string;
}

/** Called for every write into $D000..$DFFF after the byte is stored. */
export type IoWriteHook = (address: number, value: number) => void;

const CARRY = 0x01;
const ZERO = 0x02;
const INTERRUPT = 0x04;
const DECIMAL = 0x08;
const BREAK = 0x10;
const UNUSED = 0x20;
const OVERFLOW = 0x40;
const NEGATIVE = 0x80;

const RESET_STACK = 253;
const RESET_STATUS = 36;
const RESET_PORT = 55;
/** A call pushes 0 as its return address, so the routine's last RTS lands here. */
const RETURN_ADDRESS = 1;
const MAX_ROM_SKIPS_PER_CALL = 256;
const ROM_SKIP_CYCLES = 6;
const CYCLES_PER_RASTER_LINE = 63;
const RASTER_LINES = 312;

// Base cycles per opcode (approximate: the budgets and the raster line are all that depend on
// them). Branches add their own 1 when taken.
const CYCLES = new Uint8Array([
  7, 6, 2, 8, 3, 3, 5, 5, 3, 2, 2, 2, 4, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  6, 6, 2, 8, 3, 3, 5, 5, 4, 2, 2, 2, 4, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  6, 6, 2, 8, 3, 3, 5, 5, 3, 2, 2, 2, 3, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  6, 6, 2, 8, 3, 3, 5, 5, 4, 2, 2, 2, 5, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 2, 4, 4, 4, 4, 2, 6, 2, 6, 4, 4, 4, 4, 2, 5, 2, 5, 5, 5, 5, 5,
  2, 6, 2, 6, 3, 3, 3, 3, 2, 2, 2, 2, 4, 4, 4, 4, 2, 5, 2, 5, 4, 4, 4, 4, 2, 4, 2, 4, 4, 4, 4, 4,
  2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
  2, 6, 2, 8, 3, 3, 5, 5, 2, 2, 2, 2, 4, 4, 6, 6, 2, 5, 2, 8, 4, 4, 6, 6, 2, 4, 2, 7, 4, 4, 7, 7,
]);

function hex(value: number, digits: number): string {
  return value.toString(16).padStart(digits, '0');
}

export class Mos6502 {
  readonly memory = new Uint8Array(0x10000);
  readonly written = new Uint8Array(0x10000);
  a = 0;
  x = 0;
  y = 0;
  sp = RESET_STACK;
  pc = 0;
  cycles = 0;
  // Status flags kept apart; `status` packs them.
  private carry = 0;
  private zero = 0;
  private interrupt = 1;
  private decimal = 0;
  private overflow = 0;
  private negative = 0;
  /** The loaded image, [start, end): its bytes are never ROM. */
  private imageStart = 0;
  private imageEnd = 0;
  /** Addresses of the ROM routines that were skipped since the last reset, in call order. */
  readonly romCalls: number[] = [];
  stop: CpuStop | null = null;
  onIoWrite: IoWriteHook | null = null;
  /**
   * BRK as the chip runs it (push PC + 2 and P with B set, set I, continue at ($FFFE)) rather
   * than a stop. A .sid player has no handler behind the vector, so imports leave it off.
   */
  breakInterrupts = false;

  constructor() {
    this.reset();
  }

  get status(): number {
    return (
      this.carry |
      (this.zero ? ZERO : 0) |
      (this.interrupt ? INTERRUPT : 0) |
      (this.decimal ? DECIMAL : 0) |
      UNUSED |
      (this.overflow ? OVERFLOW : 0) |
      (this.negative ? NEGATIVE : 0)
    );
  }

  set status(value: number) {
    this.carry = value & CARRY;
    this.zero = value & ZERO ? 1 : 0;
    this.interrupt = value & INTERRUPT ? 1 : 0;
    this.decimal = value & DECIMAL ? 1 : 0;
    this.overflow = value & OVERFLOW ? 1 : 0;
    this.negative = value & NEGATIVE ? 1 : 0;
  }

  /** Copies a program image into memory; its bytes count as RAM even under the ROMs. */
  load(image: Uint8Array, address: number): void {
    const length = Math.min(image.length, 0x10000 - address);
    this.memory.set(image.subarray(0, length), address);
    this.imageStart = address;
    this.imageEnd = address + length;
  }

  reset(): void {
    this.a = 0;
    this.x = 0;
    this.y = 0;
    this.sp = RESET_STACK;
    this.status = RESET_STATUS;
    this.pc = 0;
    this.memory[1] = RESET_PORT;
    this.written.fill(0);
    this.romCalls.length = 0;
    this.stop = null;
  }

  /** The raster line the VIC-II would be on, from the cycle count. */
  rasterLine(): number {
    return Math.floor(this.cycles / CYCLES_PER_RASTER_LINE) % RASTER_LINES;
  }

  /**
   * Whether an address is ROM: only $A000..$BFFF (BASIC) and $E000.. (KERNAL) can be, never
   * inside the loaded image; a banked-in ROM is ROM, a banked-out one only while the tune has
   * written nothing there (a player that copies code under the KERNAL runs that code).
   */
  isRom(address: number): boolean {
    const kernal = address >= 0xe000;
    if (!kernal && (address < 0xa000 || address >= 0xc000)) return false;
    if (address >= this.imageStart && address < this.imageEnd) return false;
    const port = this.memory[1];
    const bankedIn = kernal ? (port & 2) !== 0 : (port & 3) === 3;
    return bankedIn || this.written[address] === 0;
  }

  /**
   * Runs the routine at `address` until it returns, with a budget of cycles. False when the
   * machine stopped (see `stop`) or the budget ran out.
   */
  call(address: number, budget: number, a: number, x: number, y: number): boolean {
    this.a = a & 0xff;
    this.x = x & 0xff;
    this.y = y & 0xff;
    this.stop = null;
    this.push(0);
    this.push(0);
    const stackLevel = this.sp;
    this.pc = address & 0xffff;
    const limit = this.cycles + budget;
    let romSkips = 0;
    while (this.cycles < limit) {
      const pc = this.pc;
      if (pc === RETURN_ADDRESS) return true;
      if (pc >= 0xa000 && (pc < 0xc000 || pc >= 0xe000) && this.isRom(pc)) {
        // Back at the call's own stack level: the player jumped into the KERNAL's interrupt
        // exit, which is how a raster player ends. Deeper: a JSR into ROM, skipped.
        if (this.sp >= stackLevel) return true;
        const low = this.pull();
        const returnAddress = ((this.pull() << 8) | low) + 1;
        this.romCalls.push(pc);
        if (++romSkips > MAX_ROM_SKIPS_PER_CALL) {
          this.stop = { reason: 'rom', detail: `$${hex(returnAddress & 0xffff, 4)}` };
          return false;
        }
        this.cycles += ROM_SKIP_CYCLES;
        this.pc = returnAddress & 0xffff;
        continue;
      }
      this.step();
      if (this.stop !== null) return false;
    }
    return false;
  }

  read(address: number): number {
    if (address === 0xd012) return this.rasterLine();
    return this.memory[address];
  }

  write(address: number, value: number): void {
    this.memory[address] = value;
    this.written[address] = 1;
    if ((address & 0xf000) === 0xd000 && this.onIoWrite !== null) this.onIoWrite(address, value);
  }

  private push(value: number): void {
    const address = 0x100 | this.sp;
    this.memory[address] = value;
    this.written[address] = 1;
    this.sp = (this.sp - 1) & 0xff;
  }

  private pull(): number {
    this.sp = (this.sp + 1) & 0xff;
    return this.memory[0x100 | this.sp];
  }

  // Addressing modes: each reads its operand bytes and leaves pc past them.
  private fetch(): number {
    const value = this.memory[this.pc];
    this.pc = (this.pc + 1) & 0xffff;
    return value;
  }

  private absolute(): number {
    const low = this.fetch();
    return low | (this.fetch() << 8);
  }

  private zeroPageX(): number {
    return (this.fetch() + this.x) & 0xff;
  }

  private zeroPageY(): number {
    return (this.fetch() + this.y) & 0xff;
  }

  private absoluteX(): number {
    return (this.absolute() + this.x) & 0xffff;
  }

  private absoluteY(): number {
    return (this.absolute() + this.y) & 0xffff;
  }

  /** ($zp,X): the pointer's two bytes wrap inside the zero page. */
  private indexedIndirect(): number {
    const pointer = (this.fetch() + this.x) & 0xff;
    return this.memory[pointer] | (this.memory[(pointer + 1) & 0xff] << 8);
  }

  private indirectIndexed(): number {
    const pointer = this.fetch();
    const base = this.memory[pointer] | (this.memory[(pointer + 1) & 0xff] << 8);
    return (base + this.y) & 0xffff;
  }

  private setNZ(value: number): number {
    this.zero = value === 0 ? 1 : 0;
    this.negative = value >> 7;
    return value;
  }

  private adc(value: number): void {
    const a = this.a;
    const carry = this.carry;
    if (!this.decimal) {
      const sum = a + value + carry;
      this.overflow = (~(a ^ value) & (a ^ sum) & 0x80) !== 0 ? 1 : 0;
      this.carry = sum > 0xff ? 1 : 0;
      this.a = this.setNZ(sum & 0xff);
      return;
    }
    // NMOS decimal mode: Z from the binary sum, N and V from the half-adjusted one.
    let result = (a & 0x0f) + (value & 0x0f) + carry;
    if (result > 9) result += 6;
    result = result <= 0x0f ? (result & 0x0f) + (a & 0xf0) + (value & 0xf0) : (result & 0x0f) + (a & 0xf0) + (value & 0xf0) + 0x10;
    this.zero = ((a + value + carry) & 0xff) === 0 ? 1 : 0;
    this.negative = (result >> 7) & 1;
    this.overflow = ((a ^ result) & 0x80) !== 0 && ((a ^ value) & 0x80) === 0 ? 1 : 0;
    if ((result & 0x1f0) > 0x90) result += 0x60;
    this.carry = (result & 0xff0) > 0xf0 ? 1 : 0;
    this.a = result & 0xff;
  }

  private sbc(value: number): void {
    const a = this.a;
    const borrow = 1 - this.carry;
    const difference = a - value - borrow;
    this.overflow = ((a ^ difference) & 0x80) !== 0 && ((a ^ value) & 0x80) !== 0 ? 1 : 0;
    this.carry = difference >= 0 ? 1 : 0;
    this.setNZ(difference & 0xff);
    if (!this.decimal) {
      this.a = difference & 0xff;
      return;
    }
    // NMOS decimal mode: flags as in binary, the digits adjusted.
    let low = (a & 0x0f) - (value & 0x0f) - borrow;
    let high = (a >> 4) - (value >> 4);
    if (low < 0) {
      low -= 6;
      high -= 1;
    }
    if (high < 0) high -= 6;
    this.a = ((high << 4) | (low & 0x0f)) & 0xff;
  }

  private compare(register: number, value: number): void {
    const difference = register - value;
    this.carry = difference >= 0 ? 1 : 0;
    this.setNZ(difference & 0xff);
  }

  private asl(value: number): number {
    this.carry = value >> 7;
    return this.setNZ((value << 1) & 0xff);
  }

  private lsr(value: number): number {
    this.carry = value & 1;
    return this.setNZ(value >> 1);
  }

  private rol(value: number): number {
    const result = ((value << 1) | this.carry) & 0xff;
    this.carry = value >> 7;
    return this.setNZ(result);
  }

  private ror(value: number): number {
    const result = (value >> 1) | (this.carry << 7);
    this.carry = value & 1;
    return this.setNZ(result);
  }

  private bit(value: number): void {
    this.zero = (this.a & value) === 0 ? 1 : 0;
    this.negative = value >> 7;
    this.overflow = (value >> 6) & 1;
  }

  private branch(taken: boolean): void {
    const offset = this.fetch();
    if (!taken) return;
    this.cycles += 1;
    this.pc = (this.pc + (offset < 0x80 ? offset : offset - 0x100)) & 0xffff;
  }

  /** Read-modify-write: the opcode's operation on the byte at `address`, written back. */
  private modify(address: number, operation: (value: number) => number): number {
    const result = operation.call(this, this.read(address));
    this.write(address, result);
    return result;
  }

  private inc(value: number): number {
    return this.setNZ((value + 1) & 0xff);
  }

  private dec(value: number): number {
    return this.setNZ((value - 1) & 0xff);
  }

  private halt(reason: CpuStopReason, opcode: number, address: number): void {
    this.stop = { reason, detail: `opcode $${hex(opcode, 2)} at $${hex(address, 4)}` };
    this.pc = address;
  }

  // Undocumented read-modify-write pairs.
  private slo(address: number): void {
    this.a = this.setNZ(this.a | this.modify(address, this.asl));
  }

  private rla(address: number): void {
    this.a = this.setNZ(this.a & this.modify(address, this.rol));
  }

  private sre(address: number): void {
    this.a = this.setNZ(this.a ^ this.modify(address, this.lsr));
  }

  private rra(address: number): void {
    this.adc(this.modify(address, this.ror));
  }

  private dcp(address: number): void {
    const value = (this.read(address) - 1) & 0xff;
    this.write(address, value);
    this.compare(this.a, value);
  }

  private isc(address: number): void {
    const value = (this.read(address) + 1) & 0xff;
    this.write(address, value);
    this.sbc(value);
  }

  private lax(value: number): void {
    this.a = this.x = this.setNZ(value);
  }

  /** SHA, SHX, SHY, TAS: store a register ANDed with the high byte of the base address + 1. */
  private storeHigh(base: number, index: number, value: number): void {
    const address = (base + index) & 0xffff;
    this.write(address, value & (((base >> 8) + 1) & 0xff));
  }

  private arr(operand: number): void {
    const masked = this.a & operand;
    let result = (masked >> 1) | (this.carry << 7);
    if (!this.decimal) {
      this.setNZ(result);
      this.carry = (result >> 6) & 1;
      this.overflow = ((result >> 6) ^ (result >> 5)) & 1;
      this.a = result;
      return;
    }
    this.negative = this.carry;
    this.zero = result === 0 ? 1 : 0;
    this.overflow = ((masked ^ result) & 0x40) !== 0 ? 1 : 0;
    if ((masked & 0x0f) + (masked & 0x01) > 5) result = (result & 0xf0) | ((result + 6) & 0x0f);
    if ((masked & 0xf0) + (masked & 0x10) > 0x50) {
      result = (result + 0x60) & 0xff;
      this.carry = 1;
    } else {
      this.carry = 0;
    }
    this.a = result;
  }

  /** Runs one instruction. */
  step(): void {
    const start = this.pc;
    const opcode = this.fetch();
    this.cycles += CYCLES[opcode];
    switch (opcode) {
      // ORA
      case 0x01: this.a = this.setNZ(this.a | this.read(this.indexedIndirect())); break;
      case 0x05: this.a = this.setNZ(this.a | this.memory[this.fetch()]); break;
      case 0x09: this.a = this.setNZ(this.a | this.fetch()); break;
      case 0x0d: this.a = this.setNZ(this.a | this.read(this.absolute())); break;
      case 0x11: this.a = this.setNZ(this.a | this.read(this.indirectIndexed())); break;
      case 0x15: this.a = this.setNZ(this.a | this.memory[this.zeroPageX()]); break;
      case 0x19: this.a = this.setNZ(this.a | this.read(this.absoluteY())); break;
      case 0x1d: this.a = this.setNZ(this.a | this.read(this.absoluteX())); break;
      // AND
      case 0x21: this.a = this.setNZ(this.a & this.read(this.indexedIndirect())); break;
      case 0x25: this.a = this.setNZ(this.a & this.memory[this.fetch()]); break;
      case 0x29: this.a = this.setNZ(this.a & this.fetch()); break;
      case 0x2d: this.a = this.setNZ(this.a & this.read(this.absolute())); break;
      case 0x31: this.a = this.setNZ(this.a & this.read(this.indirectIndexed())); break;
      case 0x35: this.a = this.setNZ(this.a & this.memory[this.zeroPageX()]); break;
      case 0x39: this.a = this.setNZ(this.a & this.read(this.absoluteY())); break;
      case 0x3d: this.a = this.setNZ(this.a & this.read(this.absoluteX())); break;
      // EOR
      case 0x41: this.a = this.setNZ(this.a ^ this.read(this.indexedIndirect())); break;
      case 0x45: this.a = this.setNZ(this.a ^ this.memory[this.fetch()]); break;
      case 0x49: this.a = this.setNZ(this.a ^ this.fetch()); break;
      case 0x4d: this.a = this.setNZ(this.a ^ this.read(this.absolute())); break;
      case 0x51: this.a = this.setNZ(this.a ^ this.read(this.indirectIndexed())); break;
      case 0x55: this.a = this.setNZ(this.a ^ this.memory[this.zeroPageX()]); break;
      case 0x59: this.a = this.setNZ(this.a ^ this.read(this.absoluteY())); break;
      case 0x5d: this.a = this.setNZ(this.a ^ this.read(this.absoluteX())); break;
      // ADC
      case 0x61: this.adc(this.read(this.indexedIndirect())); break;
      case 0x65: this.adc(this.memory[this.fetch()]); break;
      case 0x69: this.adc(this.fetch()); break;
      case 0x6d: this.adc(this.read(this.absolute())); break;
      case 0x71: this.adc(this.read(this.indirectIndexed())); break;
      case 0x75: this.adc(this.memory[this.zeroPageX()]); break;
      case 0x79: this.adc(this.read(this.absoluteY())); break;
      case 0x7d: this.adc(this.read(this.absoluteX())); break;
      // STA
      case 0x81: this.write(this.indexedIndirect(), this.a); break;
      case 0x85: this.write(this.fetch(), this.a); break;
      case 0x8d: this.write(this.absolute(), this.a); break;
      case 0x91: this.write(this.indirectIndexed(), this.a); break;
      case 0x95: this.write(this.zeroPageX(), this.a); break;
      case 0x99: this.write(this.absoluteY(), this.a); break;
      case 0x9d: this.write(this.absoluteX(), this.a); break;
      // LDA
      case 0xa1: this.a = this.setNZ(this.read(this.indexedIndirect())); break;
      case 0xa5: this.a = this.setNZ(this.memory[this.fetch()]); break;
      case 0xa9: this.a = this.setNZ(this.fetch()); break;
      case 0xad: this.a = this.setNZ(this.read(this.absolute())); break;
      case 0xb1: this.a = this.setNZ(this.read(this.indirectIndexed())); break;
      case 0xb5: this.a = this.setNZ(this.memory[this.zeroPageX()]); break;
      case 0xb9: this.a = this.setNZ(this.read(this.absoluteY())); break;
      case 0xbd: this.a = this.setNZ(this.read(this.absoluteX())); break;
      // CMP
      case 0xc1: this.compare(this.a, this.read(this.indexedIndirect())); break;
      case 0xc5: this.compare(this.a, this.memory[this.fetch()]); break;
      case 0xc9: this.compare(this.a, this.fetch()); break;
      case 0xcd: this.compare(this.a, this.read(this.absolute())); break;
      case 0xd1: this.compare(this.a, this.read(this.indirectIndexed())); break;
      case 0xd5: this.compare(this.a, this.memory[this.zeroPageX()]); break;
      case 0xd9: this.compare(this.a, this.read(this.absoluteY())); break;
      case 0xdd: this.compare(this.a, this.read(this.absoluteX())); break;
      // SBC (and the undocumented copy at $EB)
      case 0xe1: this.sbc(this.read(this.indexedIndirect())); break;
      case 0xe5: this.sbc(this.memory[this.fetch()]); break;
      case 0xe9: case 0xeb: this.sbc(this.fetch()); break;
      case 0xed: this.sbc(this.read(this.absolute())); break;
      case 0xf1: this.sbc(this.read(this.indirectIndexed())); break;
      case 0xf5: this.sbc(this.memory[this.zeroPageX()]); break;
      case 0xf9: this.sbc(this.read(this.absoluteY())); break;
      case 0xfd: this.sbc(this.read(this.absoluteX())); break;
      // Shifts and rotates
      case 0x0a: this.a = this.asl(this.a); break;
      case 0x06: this.modify(this.fetch(), this.asl); break;
      case 0x0e: this.modify(this.absolute(), this.asl); break;
      case 0x16: this.modify(this.zeroPageX(), this.asl); break;
      case 0x1e: this.modify(this.absoluteX(), this.asl); break;
      case 0x2a: this.a = this.rol(this.a); break;
      case 0x26: this.modify(this.fetch(), this.rol); break;
      case 0x2e: this.modify(this.absolute(), this.rol); break;
      case 0x36: this.modify(this.zeroPageX(), this.rol); break;
      case 0x3e: this.modify(this.absoluteX(), this.rol); break;
      case 0x4a: this.a = this.lsr(this.a); break;
      case 0x46: this.modify(this.fetch(), this.lsr); break;
      case 0x4e: this.modify(this.absolute(), this.lsr); break;
      case 0x56: this.modify(this.zeroPageX(), this.lsr); break;
      case 0x5e: this.modify(this.absoluteX(), this.lsr); break;
      case 0x6a: this.a = this.ror(this.a); break;
      case 0x66: this.modify(this.fetch(), this.ror); break;
      case 0x6e: this.modify(this.absolute(), this.ror); break;
      case 0x76: this.modify(this.zeroPageX(), this.ror); break;
      case 0x7e: this.modify(this.absoluteX(), this.ror); break;
      // INC, DEC
      case 0xe6: this.modify(this.fetch(), this.inc); break;
      case 0xee: this.modify(this.absolute(), this.inc); break;
      case 0xf6: this.modify(this.zeroPageX(), this.inc); break;
      case 0xfe: this.modify(this.absoluteX(), this.inc); break;
      case 0xc6: this.modify(this.fetch(), this.dec); break;
      case 0xce: this.modify(this.absolute(), this.dec); break;
      case 0xd6: this.modify(this.zeroPageX(), this.dec); break;
      case 0xde: this.modify(this.absoluteX(), this.dec); break;
      // X and Y loads, stores and compares
      case 0xa2: this.x = this.setNZ(this.fetch()); break;
      case 0xa6: this.x = this.setNZ(this.memory[this.fetch()]); break;
      case 0xae: this.x = this.setNZ(this.read(this.absolute())); break;
      case 0xb6: this.x = this.setNZ(this.memory[this.zeroPageY()]); break;
      case 0xbe: this.x = this.setNZ(this.read(this.absoluteY())); break;
      case 0xa0: this.y = this.setNZ(this.fetch()); break;
      case 0xa4: this.y = this.setNZ(this.memory[this.fetch()]); break;
      case 0xac: this.y = this.setNZ(this.read(this.absolute())); break;
      case 0xb4: this.y = this.setNZ(this.memory[this.zeroPageX()]); break;
      case 0xbc: this.y = this.setNZ(this.read(this.absoluteX())); break;
      case 0x86: this.write(this.fetch(), this.x); break;
      case 0x8e: this.write(this.absolute(), this.x); break;
      case 0x96: this.write(this.zeroPageY(), this.x); break;
      case 0x84: this.write(this.fetch(), this.y); break;
      case 0x8c: this.write(this.absolute(), this.y); break;
      case 0x94: this.write(this.zeroPageX(), this.y); break;
      case 0xe0: this.compare(this.x, this.fetch()); break;
      case 0xe4: this.compare(this.x, this.memory[this.fetch()]); break;
      case 0xec: this.compare(this.x, this.read(this.absolute())); break;
      case 0xc0: this.compare(this.y, this.fetch()); break;
      case 0xc4: this.compare(this.y, this.memory[this.fetch()]); break;
      case 0xcc: this.compare(this.y, this.read(this.absolute())); break;
      // BIT
      case 0x24: this.bit(this.memory[this.fetch()]); break;
      case 0x2c: this.bit(this.read(this.absolute())); break;
      // Register transfers, increments and flags
      case 0xaa: this.x = this.setNZ(this.a); break;
      case 0x8a: this.a = this.setNZ(this.x); break;
      case 0xa8: this.y = this.setNZ(this.a); break;
      case 0x98: this.a = this.setNZ(this.y); break;
      case 0xba: this.x = this.setNZ(this.sp); break;
      case 0x9a: this.sp = this.x; break;
      case 0xe8: this.x = this.setNZ((this.x + 1) & 0xff); break;
      case 0xca: this.x = this.setNZ((this.x - 1) & 0xff); break;
      case 0xc8: this.y = this.setNZ((this.y + 1) & 0xff); break;
      case 0x88: this.y = this.setNZ((this.y - 1) & 0xff); break;
      case 0x18: this.carry = 0; break;
      case 0x38: this.carry = 1; break;
      case 0x58: this.interrupt = 0; break;
      case 0x78: this.interrupt = 1; break;
      case 0xb8: this.overflow = 0; break;
      case 0xd8: this.decimal = 0; break;
      case 0xf8: this.decimal = 1; break;
      // Stack
      case 0x48: this.push(this.a); break;
      case 0x68: this.a = this.setNZ(this.pull()); break;
      case 0x08: this.push(this.status | BREAK); break;
      case 0x28: this.status = this.pull(); break;
      // Jumps and calls
      case 0x4c: this.pc = this.absolute(); break;
      case 0x6c: {
        // JMP ($xxFF) takes its high byte from $xx00: the 6502 does not carry into the page.
        const pointer = this.absolute();
        this.pc = this.read(pointer) | (this.read((pointer & 0xff00) | ((pointer + 1) & 0xff)) << 8);
        break;
      }
      case 0x20: {
        const target = this.absolute();
        const last = (this.pc - 1) & 0xffff;
        this.push(last >> 8);
        this.push(last & 0xff);
        this.pc = target;
        break;
      }
      case 0x60: {
        const low = this.pull();
        this.pc = (((this.pull() << 8) | low) + 1) & 0xffff;
        break;
      }
      case 0x40: {
        this.status = this.pull();
        const low = this.pull();
        this.pc = (this.pull() << 8) | low;
        break;
      }
      // Branches
      case 0x10: this.branch(this.negative === 0); break;
      case 0x30: this.branch(this.negative !== 0); break;
      case 0x50: this.branch(this.overflow === 0); break;
      case 0x70: this.branch(this.overflow !== 0); break;
      case 0x90: this.branch(this.carry === 0); break;
      case 0xb0: this.branch(this.carry !== 0); break;
      case 0xd0: this.branch(this.zero === 0); break;
      case 0xf0: this.branch(this.zero !== 0); break;
      // NOPs of one, two and three bytes
      case 0xea: case 0x1a: case 0x3a: case 0x5a: case 0x7a: case 0xda: case 0xfa: break;
      case 0x80: case 0x82: case 0x89: case 0xc2: case 0xe2: this.fetch(); break;
      case 0x04: case 0x44: case 0x64: this.fetch(); break;
      case 0x14: case 0x34: case 0x54: case 0x74: case 0xd4: case 0xf4: this.fetch(); break;
      case 0x0c: this.absolute(); break;
      case 0x1c: case 0x3c: case 0x5c: case 0x7c: case 0xdc: case 0xfc: this.absolute(); break;
      // SLO
      case 0x03: this.slo(this.indexedIndirect()); break;
      case 0x07: this.slo(this.fetch()); break;
      case 0x0f: this.slo(this.absolute()); break;
      case 0x13: this.slo(this.indirectIndexed()); break;
      case 0x17: this.slo(this.zeroPageX()); break;
      case 0x1b: this.slo(this.absoluteY()); break;
      case 0x1f: this.slo(this.absoluteX()); break;
      // RLA
      case 0x23: this.rla(this.indexedIndirect()); break;
      case 0x27: this.rla(this.fetch()); break;
      case 0x2f: this.rla(this.absolute()); break;
      case 0x33: this.rla(this.indirectIndexed()); break;
      case 0x37: this.rla(this.zeroPageX()); break;
      case 0x3b: this.rla(this.absoluteY()); break;
      case 0x3f: this.rla(this.absoluteX()); break;
      // SRE
      case 0x43: this.sre(this.indexedIndirect()); break;
      case 0x47: this.sre(this.fetch()); break;
      case 0x4f: this.sre(this.absolute()); break;
      case 0x53: this.sre(this.indirectIndexed()); break;
      case 0x57: this.sre(this.zeroPageX()); break;
      case 0x5b: this.sre(this.absoluteY()); break;
      case 0x5f: this.sre(this.absoluteX()); break;
      // RRA
      case 0x63: this.rra(this.indexedIndirect()); break;
      case 0x67: this.rra(this.fetch()); break;
      case 0x6f: this.rra(this.absolute()); break;
      case 0x73: this.rra(this.indirectIndexed()); break;
      case 0x77: this.rra(this.zeroPageX()); break;
      case 0x7b: this.rra(this.absoluteY()); break;
      case 0x7f: this.rra(this.absoluteX()); break;
      // SAX
      case 0x83: this.write(this.indexedIndirect(), this.a & this.x); break;
      case 0x87: this.write(this.fetch(), this.a & this.x); break;
      case 0x8f: this.write(this.absolute(), this.a & this.x); break;
      case 0x97: this.write(this.zeroPageY(), this.a & this.x); break;
      // LAX ($AB is the unstable immediate form, read here as a plain load of both)
      case 0xa3: this.lax(this.read(this.indexedIndirect())); break;
      case 0xa7: this.lax(this.memory[this.fetch()]); break;
      case 0xab: this.lax(this.fetch()); break;
      case 0xaf: this.lax(this.read(this.absolute())); break;
      case 0xb3: this.lax(this.read(this.indirectIndexed())); break;
      case 0xb7: this.lax(this.memory[this.zeroPageY()]); break;
      case 0xbf: this.lax(this.read(this.absoluteY())); break;
      // DCP
      case 0xc3: this.dcp(this.indexedIndirect()); break;
      case 0xc7: this.dcp(this.fetch()); break;
      case 0xcf: this.dcp(this.absolute()); break;
      case 0xd3: this.dcp(this.indirectIndexed()); break;
      case 0xd7: this.dcp(this.zeroPageX()); break;
      case 0xdb: this.dcp(this.absoluteY()); break;
      case 0xdf: this.dcp(this.absoluteX()); break;
      // ISC
      case 0xe3: this.isc(this.indexedIndirect()); break;
      case 0xe7: this.isc(this.fetch()); break;
      case 0xef: this.isc(this.absolute()); break;
      case 0xf3: this.isc(this.indirectIndexed()); break;
      case 0xf7: this.isc(this.zeroPageX()); break;
      case 0xfb: this.isc(this.absoluteY()); break;
      case 0xff: this.isc(this.absoluteX()); break;
      // Immediate oddities
      case 0x0b: case 0x2b:
        this.a = this.setNZ(this.a & this.fetch());
        this.carry = this.negative;
        break;
      case 0x4b: this.a = this.lsr(this.a & this.fetch()); break;
      case 0x6b: this.arr(this.fetch()); break;
      case 0xcb: {
        const masked = this.a & this.x;
        const difference = masked - this.fetch();
        this.carry = difference >= 0 ? 1 : 0;
        this.x = this.setNZ(difference & 0xff);
        break;
      }
      // The high-byte stores and LAS
      case 0x93: {
        const pointer = this.fetch();
        const base = this.memory[pointer] | (this.memory[(pointer + 1) & 0xff] << 8);
        this.storeHigh(base, this.y, this.a & this.x);
        break;
      }
      case 0x9f: this.storeHigh(this.absolute(), this.y, this.a & this.x); break;
      case 0x9e: this.storeHigh(this.absolute(), this.y, this.x); break;
      case 0x9c: this.storeHigh(this.absolute(), this.x, this.y); break;
      case 0x9b:
        this.sp = this.a & this.x;
        this.storeHigh(this.absolute(), this.y, this.sp);
        break;
      case 0xbb: {
        const value = this.read(this.absoluteY()) & this.sp;
        this.a = this.x = this.sp = this.setNZ(value);
        break;
      }
      // ANE is too unstable to imitate; BRK and the halting opcodes end the run.
      case 0x8b: this.halt('unknown-opcode', opcode, start); break;
      case 0x00:
        if (!this.breakInterrupts) {
          this.halt('brk', opcode, start);
          break;
        }
        this.fetch();
        this.push(this.pc >> 8);
        this.push(this.pc & 0xff);
        this.push(this.status | BREAK);
        this.interrupt = 1;
        this.pc = this.memory[0xfffe] | (this.memory[0xffff] << 8);
        break;
      default: this.halt('brk', opcode, start); break;
    }
  }
}
