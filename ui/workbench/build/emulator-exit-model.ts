// What the workbench says when the emulator Run started ends by itself. Fed by the core's
// "emulator-exited" event. Pure.

export interface EmulatorExitPayload {
  name?: unknown;
  code?: unknown;
  output?: unknown;
}

export interface EmulatorExitReport {
  crashed: boolean;
  // The Output line; a crash quotes what the emulator printed last.
  text: string;
  // The status bar's word, or null for the plain phase word.
  status: string | null;
}

export function emulatorExitReport(payload: EmulatorExitPayload): EmulatorExitReport {
  const name = typeof payload.name === 'string' && payload.name !== '' ? payload.name : 'The emulator';
  const code = typeof payload.code === 'number' && Number.isFinite(payload.code) ? payload.code : 0;
  const output = typeof payload.output === 'string' ? payload.output.trim() : '';
  if (code === 0) return { crashed: false, text: `${name} has closed.`, status: null };
  const said = output === '' ? '' : `\nIt reported:\n${output}`;
  return { crashed: true, text: `${name} stopped unexpectedly (exit code ${code}).${said}`, status: `${name} stopped unexpectedly` };
}
