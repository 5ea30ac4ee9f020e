// Simulated answers for the browser preview, where no core exists.
import { previewBuildCommand } from '../workbench/build/build-model';
import type { CompilerBuildOptions } from '../workbench/settings/preference-model';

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

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface PreviewBuildRequest {
  sourcePath: string;
  target?: string;
  outputType?: string;
  keepAssembly?: boolean;
  compilerOptions: CompilerBuildOptions;
}

// A simulated compiler: the command line it would have run and a made-up artefact.
async function previewBuild(request: PreviewBuildRequest) {
  await wait(900);
  const folderEnd = Math.max(request.sourcePath.lastIndexOf('/'), request.sourcePath.lastIndexOf('\\'));
  const folder = folderEnd < 0 ? '' : request.sourcePath.slice(0, folderEnd + 1);
  return {
    success: true,
    command: previewBuildCommand(request.sourcePath, request.target, request.outputType, request.compilerOptions),
    stdout: `Browser preview: simulated ${request.target || 'c64'} build completed.`,
    stderr: '',
    artifactPath: request.sourcePath.replace(/\.cbs$/, '.prg'),
    assemblyPath: request.keepAssembly ? `${folder}assembly/generated.asm` : null,
  };
}

export async function previewInvoke(name: string, args: Record<string, unknown>): Promise<unknown> {
  switch (name) {
    case 'build_source':
      return previewBuild(args.request as PreviewBuildRequest);
    case 'check_source':
      return { success: true, stdout: '', stderr: '', temporarySourcePath: null };
    case 'run_artifact':
      await wait(500);
      return null;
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
