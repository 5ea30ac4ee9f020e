// The one door from the UI layer to the core. In the desktop shell a request goes over
// the web view's script-message channel; in an ordinary browser the preview answers.
import { compactSaveArguments, readBinaryFile } from './binary-transfer';
import { channelProblem } from './channel-check';
import { previewInvoke } from './preview';

export type ShellMode = 'desktop' | 'preview';

interface ReplyingMessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, ReplyingMessageHandler | undefined> };
  }
}

export function desktopChannel(): ReplyingMessageHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.glimby;
}

// Decided once at load: the shell installs its handler before any page script runs.
export const shellMode: ShellMode = desktopChannel() ? 'desktop' : 'preview';

/**
 * Sends one message and parses its answer, which the core sends as JSON text: one string
 * crosses between the processes far more cheaply than a large object graph. Errors reject
 * with the core's message as a plain string, ready for the Output log.
 */
export async function postToCore<T>(channel: ReplyingMessageHandler, name: string, args: object): Promise<T> {
  const problem = channelProblem(name, args);
  if (problem !== null) throw problem;
  let answer: unknown;
  try {
    answer = await channel.postMessage({ name, args, answer: 'text' });
  } catch (error) {
    throw errorText(error);
  }
  return JSON.parse(answer as string) as T;
}

export async function invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const channel = desktopChannel();
  if (shellMode === 'preview' || !channel) return previewInvoke(name, args) as Promise<T>;
  // read_binary_file answers a Uint8Array here (not the command's list of numbers): its
  // callers take either.
  if (name === 'read_binary_file' && typeof args.path === 'string') return readBinaryFile(args.path) as Promise<T>;
  if (name === 'save_binary_file') return postToCore<T>(channel, name, compactSaveArguments(args));
  return postToCore<T>(channel, name, args);
}

export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
