// The one door from the UI layer to the core. In the desktop shell a request goes over
// the web view's script-message channel; in an ordinary browser the preview answers.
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

function desktopChannel(): ReplyingMessageHandler | undefined {
  return typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.glimby;
}

// Decided once at load: the shell installs its handler before any page script runs.
export const shellMode: ShellMode = desktopChannel() ? 'desktop' : 'preview';

// Errors reject with the core's message as a plain string, ready for the Output log.
export async function invoke<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const channel = desktopChannel();
  if (shellMode === 'preview' || !channel) return previewInvoke(name, args) as Promise<T>;
  try {
    return (await channel.postMessage({ name, args })) as T;
  } catch (error) {
    throw errorText(error);
  }
}

export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
