// Simulated answers for the browser preview, where no core exists.

// A stand-in projects folder: the preview never asks a core for one.
export const PREVIEW_PROJECTS_ROOT = '/home/preview/Documents/Programming';

const DEMO_TOOL_STATUSES = [
  {
    id: 'compiler',
    label: 'glimbyBASIC',
    path: null,
    version: 'Demo',
    status: 'ready',
    message: 'Browser preview uses a simulated compiler.',
  },
  {
    id: 'assembler',
    label: 'VASM',
    path: null,
    version: '2.0f',
    status: 'ready',
    message: 'Expected minimum version is available in demo mode.',
  },
  {
    id: 'nasm',
    label: 'NASM',
    path: null,
    version: '2.16.01',
    status: 'ready',
    message: 'Available in demo mode for the DOS and x86-64 targets.',
  },
  {
    id: 'emulator',
    label: 'Emulators',
    path: null,
    version: 'Demo',
    status: 'warning',
    message: 'Add emulator folders in the desktop app to enable native Run.',
  },
];

export async function previewInvoke(name: string, _args: Record<string, unknown>): Promise<unknown> {
  switch (name) {
    case 'default_projects_root':
      return PREVIEW_PROJECTS_ROOT;
    case 'list_glimby_basic_api_files':
      return [];
    case 'check_tools':
      return DEMO_TOOL_STATUSES.map((status) => ({ ...status }));
    case 'scan_emulators':
      return { scans: [], cancelled: false };
    case 'cancel_emulator_scan':
      return null;
    default:
      throw `${name} is not available in the browser preview.`;
  }
}
